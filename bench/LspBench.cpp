// The language server on a large document, in process: the time to open it
// (check and publish the whole text) and to check it again whole (a change
// sent as the whole text, as a client without incremental sync sends it),
// against the time of one letter and of one word typed into its middle (check
// what they touch and publish). Plain text and Markdown, each sparse (one
// wrong word in a hundred of the list's) and dense (one in four). Each figure
// is the median of several runs.
// Usage: lsp_bench [MEGABYTES]  (8 when not given)
#include "GeneratedText.h"
#include "LanguageServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Action>
double millisecondsOf(Action action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

std::string notification(const std::string &method, json params)
{
    return json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump();
}

json position(std::size_t line, std::size_t character)
{
    return {{"line", line}, {"character", character}};
}

struct Server {
    Server()
        : server(ServerOptions{false, "/nonexistent/ignore", "bench"}, [this](const std::string &body) {
            published += body.size();
            if (!counting)
                return;
            diagnostics = 0;
            for (std::size_t at = body.find("\"severity\""); at != std::string::npos;
                 at = body.find("\"severity\"", at + 1))
                ++diagnostics;
        }, stderr)
    {
        server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
        server.handle(notification("initialized", json::object()));
    }
    std::size_t published = 0;
    bool counting = true; // the diagnostics of each publication, but while timing a change
    std::size_t diagnostics = 0;
    LanguageServer server;
};

void row(const char *name, const std::string &text, const std::string &language)
{
    Server s;
    const std::string uri = "file:///bench";
    const std::size_t lines = std::ranges::count(text, '\n');
    const std::string open = notification(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", uri}, {"languageId", language}, {"version", 1}, {"text", text}}}});
    std::vector<double> opens;
    for (int run = 0; run < 3; ++run)
        opens.push_back(millisecondsOf([&] { s.server.handle(open); }));
    const std::size_t words = s.diagnostics;
    s.counting = false;

    int version = 1;
    const auto change = [&](std::size_t line, std::size_t from, std::size_t to, const std::string &newText) {
        return notification("textDocument/didChange",
                            {{"textDocument", {{"uri", uri}, {"version", ++version}}},
                             {"contentChanges",
                              {{{"range", {{"start", position(line, from)}, {"end", position(line, to)}}},
                                {"text", newText}}}}});
    };
    // Typed at the start of a prose line near the middle, and taken out again.
    std::size_t middle = lines / 2;
    std::size_t at = 0;
    for (std::size_t line = 0; line < middle; ++line)
        at = text.find('\n', at) + 1;
    for (; !std::isupper(static_cast<unsigned char>(text[at])); ++middle)
        at = text.find('\n', at) + 1;
    std::vector<double> letters, wordsTyped;
    for (int run = 0; run < 31; ++run) {
        const std::string letter = change(middle, 0, 0, "x");
        const std::string word = change(middle, 1, 1, "avas ");
        letters.push_back(millisecondsOf([&] { s.server.handle(letter); }));
        wordsTyped.push_back(millisecondsOf([&] { s.server.handle(word); }));
        s.server.handle(change(middle, 0, 6, ""));
    }
    std::vector<double> wholes;
    for (int run = 0; run < 3; ++run) {
        const std::string whole = notification(
            "textDocument/didChange",
            {{"textDocument", {{"uri", uri}, {"version", ++version}}}, {"contentChanges", {{{"text", text}}}}});
        wholes.push_back(millisecondsOf([&] { s.server.handle(whole); }));
    }
    const double whole = median(wholes);
    std::printf("%-16s %6zu lines %6zu warnings | open %7.2f ms | whole again %7.2f ms | letter %6.2f ms (%5.2f %%)"
                " | word %6.2f ms (%5.2f %%)\n",
                name, lines, words, median(opens), whole, median(letters), 100 * median(letters) / whole,
                median(wordsTyped), 100 * median(wordsTyped) / whole);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::size_t bytes = (argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 8) << 20;
    std::printf("document: %zu MB; a letter's and a word's cost as a share of checking the whole text again\n",
                bytes >> 20);
    row("plain sparse", generatedText(bytes), "plaintext");
    row("plain dense", generatedText(bytes, 4), "plaintext");
    row("markdown sparse", generatedMarkdown(bytes), "markdown");
    row("markdown dense", generatedMarkdown(bytes, 4), "markdown");

    // One line of a megabyte (a text without line ends), its wrong words
    // counted along it.
    std::string oneLine = generatedText(1 << 20);
    std::ranges::replace(oneLine, '\n', ' ');
    Server s;
    const double longLine = millisecondsOf([&] {
        s.server.handle(notification("textDocument/didOpen", {{"textDocument", {{"uri", "file:///line.txt"},
                                                                               {"languageId", "plaintext"},
                                                                               {"version", 1},
                                                                               {"text", oneLine}}}}));
    });
    std::printf("open of one line of 1 MB: %.2f ms\n", longLine);
    return 0;
}
