// The same lines through the three tools that check: --check --fix (the
// program), the language server (in process, driven as an editor drives
// it) and the engine's typist (key by key, into a client that offers its
// surrounding text, and into one that shows a preedit). Each must leave
// every line as the others correct it.
// The lines are a small fixture and, where tools/corpus/make-corpus.py has
// made them (LUMVARDA_CORPUS_DIR, by default /tmp/lumvarda-corpus), the
// corpora's.
#include "LanguageServer.h"
#include "LexiconFile.h"
#include "RunProgram.h"
#include "TemporaryFolder.h"
#include "TypedCharacters.h"
#include "Typist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// Lines are set apart so that no rule of the check joins two of them.
constexpr std::string_view Between = "\n.\n";

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> splitAt(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        parts.emplace_back(text.substr(at, next - at));
        if (next == std::string_view::npos)
            return parts;
        at = next + separator.size();
    }
}

// Lines that a writer could type: no control characters but the tab, valid
// text from the translations.
bool typable(const std::string &line)
{
    return !line.empty() && line != "."
           && std::ranges::none_of(line, [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

std::vector<std::string> agreementLines()
{
    std::vector<std::string> lines;
    std::vector<std::string> files{LUMVARDA_AGREEMENT_FIXTURE};
    const char *corpus = std::getenv("LUMVARDA_CORPUS_DIR");
    const std::string folder = corpus != nullptr ? corpus : "/tmp/lumvarda-corpus";
    for (const char *name : {"/latin.txt", "/cyrillic.txt"})
        files.push_back(folder + name);
    for (const std::string &file : files) {
        for (std::string &line : splitAt(readFile(file), "\n")) {
            if (typable(line))
                lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + std::string(Between);
    return text;
}

// --check --fix as a filter, with an empty list of ignored words.
std::vector<std::string> byTheCheck(const std::string &text)
{
    const ProgramRun run = RunProgram(LUMVARDA_LOOKUP_EXECUTABLE, {"--check", "--fix"}, text);
    EXPECT_EQ(run.err, "");
    return splitAt(run.out, Between);
}

// The document opened in the server, and each of its diagnostics' fixes
// made: the range (in bytes, as offered) replaced by the right word.
std::vector<std::string> byTheServer(const std::string &text, const std::string &ignorePath, const WordSource *more)
{
    std::vector<json> sent;
    LanguageServer server(ServerOptions{false, ignorePath, "test", more},
                          [&](const std::string &body) { sent.push_back(json::parse(body)); }, stderr);
    const auto message = [](json m) { return m.dump(); };
    server.handle(message({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                           {"params", {{"capabilities", {{"general", {{"positionEncodings", {"utf-8"}}}}}}}}}));
    server.handle(message({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}}));
    server.handle(message({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                           {"params", {{"textDocument", {{"uri", "file:///tmp/matn.txt"}, {"languageId", "plaintext"},
                                                         {"version", 1}, {"text", text}}}}}}));
    std::vector<std::string> lines = splitAt(text, "\n");
    for (const json &m : sent) {
        if (m.value("method", "") != "textDocument/publishDiagnostics")
            continue;
        for (const json &d : m["params"]["diagnostics"]) {
            const std::string said = d["message"];
            const std::size_t arrow = said.find(" ==> ");
            const auto line = d["range"]["start"]["line"].get<std::size_t>();
            const auto at = d["range"]["start"]["character"].get<std::size_t>();
            const std::string right = said.substr(arrow + 5);
            lines.at(line).replace(at, right.size(), right);
        }
    }
    std::string fixed;
    for (std::size_t i = 0; i < lines.size(); ++i)
        fixed += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return splitAt(fixed, Between);
}

// Typed key by key, then Return: with surrounding text, the engine erases
// and commits; with a preedit, what the client shows is committed text and
// the preedit, which Return leaves empty.
std::string byTheTypist(const std::string &line, const WordSource *more, Typist::Mode mode)
{
    Typist typist(nullptr, more);
    typist.setMode(mode);
    std::string client;
    const auto eraseOne = [&] {
        if (!client.empty())
            client.resize(client.size() - LastCharacterLength(client));
    };
    const auto press = [&](const Key &key) {
        const Reply reply = typist.press(key, client);
        for (std::size_t i = 0; i < reply.erase; ++i)
            eraseOne();
        client += reply.commit;
        if (!reply.consumed || reply.forward)
            client += key.text;
    };
    for (std::size_t at = 0; at < line.size();) {
        std::size_t length = 1;
        while (at + length < line.size() && (static_cast<unsigned char>(line[at + length]) & 0xC0) == 0x80)
            ++length;
        const std::string c = line.substr(at, length);
        press(Key{c == "\t" ? Key::Kind::LineEnd : Key::Kind::Character, c});
        at += length;
    }
    press(Key{Key::Kind::LineEnd, {}});
    return client;
}

TEST(Agreement, TheThreeToolsCorrectEveryLineAlike)
{
    const TemporaryFolder home;
    ::setenv("XDG_CONFIG_HOME", home.file("").c_str(), 1);
    const std::vector<std::string> lines = agreementLines();
    ASSERT_GE(lines.size(), 30U);
    const std::string text = joined(lines);
    const std::vector<std::string> checked = byTheCheck(text);
    // The lexicon that the program finds beside it, for all three.
    const std::string program = LUMVARDA_LOOKUP_EXECUTABLE;
    const std::string prefix = program.substr(0, program.rfind('/', program.rfind('/') - 1));
    const LoadedLexicon lexicon = LoadLexicon(prefix + "/share/lumvarda/lexicon");
    const WordSource *more = lexicon.lexicon ? &*lexicon.lexicon : nullptr;
    const std::vector<std::string> served = byTheServer(text, home.file("lumvarda/ignore"), more);
    ASSERT_EQ(checked.size(), lines.size() + 1);
    ASSERT_EQ(served.size(), lines.size() + 1);
    std::size_t corrected = 0, disagreements = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string typed = byTheTypist(lines[i], more, Typist::Mode::Surrounding);
        const std::string inPreedit = byTheTypist(lines[i], more, Typist::Mode::Preedit);
        corrected += checked[i] != lines[i];
        if (checked[i] == served[i] && checked[i] == typed && checked[i] == inPreedit)
            continue;
        if (++disagreements <= 20)
            ADD_FAILURE() << "line " << i << ": " << lines[i] << "\n  --check: " << checked[i]
                          << "\n  server:  " << served[i] << "\n  typist:  " << typed << "\n  preedit: " << inPreedit;
    }
    EXPECT_EQ(disagreements, 0U) << "of " << lines.size() << " lines";
    EXPECT_GT(corrected, 10U) << "the lines give the tools too little to do";
    std::printf("%zu lines, %zu corrected, all alike\n", lines.size(), corrected);
}

} // namespace
