// The diagnostics published for a document: every wrong word, as a warning.
#include "LanguageServer.h"

#include <string>
#include <utility>

namespace {

void appendPosition(std::string &out, const Position &p)
{
    out += "{\"line\":";
    out += std::to_string(p.line);
    out += ",\"character\":";
    out += std::to_string(p.character);
    out += "}";
}

// A word's diagnostic is written once and kept: at each change only those of
// the words found again are written, and the ranges of those whose line moved.
void writeDiagnostic(WrongWord &word)
{
    std::string range = "{\"range\":{\"start\":";
    appendPosition(range, word.start);
    range += ",\"end\":";
    appendPosition(range, word.end);
    if (word.sent.empty()) {
        word.sent = range;
        word.sent += R"(},"severity":2,"source":"lumvarda","code":")";
        word.sent += word.bySource ? LexiconDiagnosticCode : DiagnosticCode;
        word.sent += R"(","message":)";
        word.sent += nlohmann::json(word.wrong + " ==> " + word.right)
                         .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        word.sent += "}";
    } else {
        word.sent.replace(0, word.sentRange, range);
    }
    word.sentRange = range.size();
    word.sentLine = word.start.line;
}

} // namespace

void LanguageServer::publish(const std::string &uri)
{
    // Written out by hand: a large document's diagnostics go out after each
    // change, and as JSON values they would cost more than its check.
    Open &open = m_documents.at(uri);
    std::string message = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)"
                          + json(uri).dump(-1, ' ', false, json::error_handler_t::replace)
                          + ",\"version\":" + std::to_string(open.version) + ",\"diagnostics\":[";
    std::size_t size = message.size() + 4;
    open.checked.forEachWrongWord([&](WrongWord &word) {
        if (word.sent.empty() || word.sentLine != word.start.line)
            writeDiagnostic(word);
        size += word.sent.size() + 1;
    });
    message.reserve(size);
    bool first = true;
    open.checked.forEachWrongWord([&](const WrongWord &word) {
        if (!std::exchange(first, false))
            message += ',';
        message += word.sent;
    });
    message += "]}}";
    m_send(message);
}
