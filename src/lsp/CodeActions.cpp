// The code actions: a quick fix and "ignore WORD" for each diagnostic that
// the request names, one fix of the whole document, and the ignore command.
#include "LanguageServer.h"

#include <algorithm>

namespace {

bool wants(const nlohmann::json &only, std::string_view kind)
{
    if (!only.is_array())
        return true;
    return std::ranges::any_of(only, [&](const nlohmann::json &asked) {
        if (!asked.is_string())
            return false;
        const std::string &prefix = asked.get_ref<const std::string &>();
        return kind == prefix || (kind.starts_with(prefix) && kind[prefix.size()] == '.');
    });
}

} // namespace

LanguageServer::json LanguageServer::codeActions(const json &params) const
{
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    for (const json &position : {params.at("range").at("start"), params.at("range").at("end")}) {
        if (position.at("line").get<long long>() < 0 || position.at("character").get<long long>() < 0)
            throw BadParameters{"a position before the text"};
    }
    const auto open = m_documents.find(uri);
    json actions = json::array();
    if (open == m_documents.end())
        return actions;
    const Document &document = open->second.checked.document();
    const std::vector<WrongWord> words = open->second.checked.wrongWords();
    const json &context = params.at("context");
    const json only = context.value("only", json());
    // The words keep their positions as they were published.
    const auto editOf = [](const WrongWord &w) {
        const auto position = [](const Position &p) { return json{{"line", p.line}, {"character", p.character}}; };
        return json{{"range", {{"start", position(w.start)}, {"end", position(w.end)}}}, {"newText", w.right}};
    };

    const json &diagnostics = context.at("diagnostics");
    if (!diagnostics.is_array())
        throw BadParameters{"context.diagnostics is no array"};
    for (const json &diagnostic : diagnostics) {
        if (!wants(only, "quickfix") || diagnostic.value("source", json()) != "lumvarda")
            continue;
        const std::size_t from = offsetOf(document, diagnostic.at("range").at("start"));
        const std::size_t to = offsetOf(document, diagnostic.at("range").at("end"));
        const auto word = std::ranges::find_if(words, [&](const WrongWord &w) {
            return w.offset == from && w.offset + w.wrong.size() == to
                   && diagnostic.value("message", json()) == w.wrong + " ==> " + w.right;
        });
        if (word == words.end())
            continue;
        actions.push_back({{"title", word->wrong + " ==> " + word->right},
                           {"kind", "quickfix"},
                           {"diagnostics", {diagnostic}},
                           {"isPreferred", true},
                           {"edit", {{"changes", {{uri, {editOf(*word)}}}}}}});
        actions.push_back({{"title", "ignore " + word->wrong},
                           {"kind", "quickfix"},
                           {"diagnostics", {diagnostic}},
                           {"command", {{"title", "ignore " + word->wrong},
                                        {"command", IgnoreCommand},
                                        {"arguments", {word->wrong}}}}});
    }
    // Asked for alone, as editors ask on saving, so that an editor that
    // applies every action given does not fix a word twice.
    if (only.is_array() && wants(only, "source.fixAll") && !words.empty()) {
        json edits = json::array();
        for (const WrongWord &w : words)
            edits.push_back(editOf(w));
        actions.push_back({{"title", "fix every x/h word"},
                           {"kind", "source.fixAll"},
                           {"edit", {{"changes", {{uri, std::move(edits)}}}}}});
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
