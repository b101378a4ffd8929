// The code actions: the fix of each word under the request's range, found by
// the server itself. The diagnostics a request names narrow that to their
// words, however the client counted their columns; "ignore WORD" comes where
// the writer chooses (a request that names none, or asks for its kind), since
// some editors apply every action given for a named diagnostic.
#include "LanguageServer.h"

#include <algorithm>

namespace {

using json = nlohmann::json;

constexpr std::string_view IgnoreKind = "refactor.ignore";

bool wants(const json &only, std::string_view kind)
{
    if (!only.is_array())
        return true;
    return std::ranges::any_of(only, [&](const json &asked) {
        if (!asked.is_string())
            return false;
        const std::string &prefix = asked.get_ref<const std::string &>();
        return kind == prefix || (kind.starts_with(prefix) && kind[prefix.size()] == '.');
    });
}

std::string messageOf(const WrongWord &w)
{
    return w.wrong + " ==> " + w.right;
}

json positionOf(const Position &p)
{
    return {{"line", p.line}, {"character", p.character}};
}

// As it was published: the words keep their positions as they were then.
json rangeOf(const WrongWord &w)
{
    return {{"start", positionOf(w.start)}, {"end", positionOf(w.end)}};
}

json diagnosticOf(const WrongWord &w)
{
    return {{"range", rangeOf(w)}, {"severity", 2}, {"source", "lumvarda"},
            {"code", w.bySource ? LexiconDiagnosticCode : DiagnosticCode},
            {"message", messageOf(w)}};
}

bool sameWord(const WrongWord &a, const WrongWord &b)
{
    return a.offset == b.offset;
}

} // namespace

// The word a diagnostic of ours names: its line and message are the client's
// own copy, its columns may be counted otherwise (Neovim 0.7 sends bytes), so
// of the words of that line with that message the nearest is taken.
std::optional<WrongWord> LanguageServer::namedWord(const CheckedDocument &checked, const json &diagnostic) const
{
    if (!diagnostic.is_object() || diagnostic.value("source", json("lumvarda")) != "lumvarda")
        return std::nullopt;
    if (const json code = diagnostic.value("code", json(DiagnosticCode));
        code != DiagnosticCode && code != LexiconDiagnosticCode)
        return std::nullopt;
    const json message = diagnostic.value("message", json());
    const json start = diagnostic.value("/range/start"_json_pointer, json());
    if (!message.is_string() || !start.value("line", json()).is_number_unsigned()
        || !start.value("character", json()).is_number_unsigned())
        return std::nullopt;
    const Document &document = checked.document();
    const std::size_t line = start.at("line").get<std::size_t>();
    const std::size_t character = start.at("character").get<std::size_t>();
    if (line >= document.lineCount())
        return std::nullopt;
    std::optional<WrongWord> nearest;
    const auto distance = [&](const WrongWord &w) {
        return w.start.character > character ? w.start.character - character : character - w.start.character;
    };
    for (const WrongWord &w : checked.wrongWordsIn(document.lineStart(line), document.lineEnd(line) + 1)) {
        if (w.start.line == line && messageOf(w) == message && (!nearest || distance(w) < distance(*nearest)))
            nearest = w;
    }
    return nearest;
}

LanguageServer::json LanguageServer::codeActions(const json &params) const
{
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const json &range = params.at("range");
    for (const json &position : {range.at("start"), range.at("end")}) {
        if (position.at("line").get<long long>() < 0 || position.at("character").get<long long>() < 0)
            throw BadParameters{"a position before the text"};
    }
    const json &context = params.at("context");
    const json &diagnostics = context.at("diagnostics");
    if (!diagnostics.is_array())
        throw BadParameters{"context.diagnostics is no array"};
    const json only = context.value("only", json());
    json actions = json::array();
    const auto open = m_documents.find(uri);
    if (open == m_documents.end())
        return actions;
    const CheckedDocument &checked = open->second.checked;
    const Document &document = checked.document();
    const std::size_t from = offsetOf(document, range.at("start"));
    const std::size_t to = std::max(from, offsetOf(document, range.at("end")));
    const std::vector<WrongWord> under = checked.wrongWordsIn(from, to);

    std::vector<WrongWord> named;
    for (const json &diagnostic : diagnostics) {
        const std::optional<WrongWord> word = namedWord(checked, diagnostic);
        if (word && std::ranges::any_of(under, [&](const WrongWord &w) { return sameWord(w, *word); })
            && std::ranges::none_of(named, [&](const WrongWord &w) { return sameWord(w, *word); }))
            named.push_back(*word);
    }
    std::ranges::sort(named, {}, &WrongWord::offset);
    const bool narrowed = !named.empty();
    const bool fixes = wants(only, "quickfix");
    const bool ignores = wants(only, IgnoreKind) && (only.is_array() || !narrowed);
    for (const WrongWord &word : narrowed ? named : under) {
        if (fixes) {
            actions.push_back({{"title", messageOf(word)},
                               {"kind", "quickfix"},
                               {"diagnostics", {diagnosticOf(word)}},
                               {"isPreferred", true},
                               {"edit", {{"changes", {{uri, {{{"range", rangeOf(word)}, {"newText", word.right}}}}}}}}});
        }
        if (ignores) {
            actions.push_back({{"title", "ignore " + word.wrong},
                               {"kind", IgnoreKind},
                               {"diagnostics", {diagnosticOf(word)}},
                               {"command", {{"title", "ignore " + word.wrong},
                                            {"command", IgnoreCommand},
                                            {"arguments", {word.wrong}}}}});
        }
    }
    // Asked for alone, as editors ask on saving, so that an editor that
    // applies every action given does not fix a word twice.
    if (only.is_array() && wants(only, "source.fixAll")) {
        json edits = json::array();
        checked.forEachWrongWord([&](const WrongWord &w) {
            edits.push_back({{"range", rangeOf(w)}, {"newText", w.right}});
        });
        if (!edits.empty()) {
            actions.push_back({{"title", "fix every x/h word"},
                               {"kind", "source.fixAll"},
                               {"edit", {{"changes", {{uri, std::move(edits)}}}}}});
        }
    }
    return actions;
}

LanguageServer::json LanguageServer::executeCommand(const json &params)
{
    if (params.at("command") != IgnoreCommand)
        throw BadParameters{"no command " + params.at("command").dump()};
    const json &arguments = params.at("arguments");
    if (!arguments.is_array() || arguments.size() != 1 || !arguments[0].is_string())
        throw BadParameters{"ignore takes one word"};
    const std::string problem = m_ignored.add(m_options.ignorePath, arguments[0].get<std::string>());
    if (!problem.empty()) {
        send({{"jsonrpc", "2.0"},
              {"method", "window/showMessage"},
              {"params", {{"type", 1}, {"message", "lumvarda-lookup: " + problem}}}});
    }
    checkAllAgain();
    return nullptr;
}
