#pragma once

#include "CheckedDocument.h"
#include "IgnoreList.h"
#include "WordJudge.h"

#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The server's own command behind the "ignore WORD" action.
inline constexpr const char *IgnoreCommand = "lumvarda.ignore";
// The `code` of every diagnostic: a client may send it back without the
// source (ALE does).
inline constexpr const char *DiagnosticCode = "x-h";
// The code of a finding of the lexicon, which the list's rows do not hold.
inline constexpr const char *LexiconDiagnosticCode = "x-h-lexicon";

struct ServerOptions {
    bool forceUtf8 = false; // for clients that count bytes without saying so
    std::string ignorePath; // the shared list of ignored words
    std::string version;
    const WordSource *more = nullptr; // words beyond the list's rows (the lexicon); outlives the server
};

// The language server's answers to one message at a time, over JSON-RPC:
// the documents the client opened, their diagnostics and code actions.
class LanguageServer {
public:
    using Send = std::function<void(const std::string &body)>;
    LanguageServer(ServerOptions options, Send send, std::FILE *log);

    void handle(std::string_view body);
    // Set once the client has sent "exit".
    std::optional<int> exitStatus() const { return m_exitStatus; }

private:
    using json = nlohmann::json;
    // Parameters that are not what the method takes.
    struct BadParameters {
        std::string what;
    };
    enum class State { Waiting, Running, ShutDown };
    struct Open {
        CheckedDocument checked;
        long long version = 0;
    };

    void request(const json &id, const std::string &method, const json &params);
    void notification(const std::string &method, const json &params);
    json initialize(const json &params);
    void didOpen(const json &params);
    void didChange(const json &params);
    void didClose(const json &params);
    json codeActions(const json &params) const;
    std::optional<WrongWord> namedWord(const CheckedDocument &checked, const json &diagnostic) const;
    json executeCommand(const json &params);

    void publish(const std::string &uri);
    // The list's file as last read: another tool, or a server of another
    // editor, may have changed it since. Reads it again, and checks every
    // open document again, when it has.
    void followIgnoredWords();
    void checkAllAgain();
    std::size_t offsetOf(const Document &document, const json &position) const;
    void respond(const json &id, json result);
    void fail(const json &id, int code, const std::string &message);
    void send(const json &message);

    ServerOptions m_options;
    Send m_send;
    std::FILE *m_log;
    IgnoreList m_ignored;
    WordJudge m_judge{&m_ignored.words(), m_options.more};
    State m_state = State::Waiting;
    PositionEncoding m_encoding = PositionEncoding::Utf16;
    std::map<std::string, Open> m_documents;
    std::optional<int> m_exitStatus;
};

// Serves the client on `in` and `out` until it sends "exit" or its input
// ends; returns the exit status. Trouble with the framing goes to `err`.
int RunLanguageServer(int in, int out, std::FILE *err, const ServerOptions &options);
