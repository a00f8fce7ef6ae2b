#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the programs share of reading their command line: --help (-h) and
// --version answered before anything else, options that take a value
// ("--opt VALUE" or "--opt=VALUE", a later one overriding an earlier one),
// options without one, and plain words. Each program says which options it
// knows in a COptionSet and turns the result into its own options.
class CCommandLine {
public:
    enum class Action {
        Run,      // start the program
        Help,     // print the usage and end with status 0
        Version,  // print the version and end with status 0
        Error     // print `error` and the usage hint and end with kBadOption
    };

    // Exit statuses besides 0.
    static constexpr int kUnreadableRoot = 1;
    static constexpr int kBadOption = 2;

    // An option that takes a value; `what` names it in the error for a
    // missing or empty one ("option --root needs a folder").
    struct CValueOption {
        std::string_view name;
        std::string_view what;
    };
    struct COptionSet {
        std::vector<CValueOption> values;
        std::vector<std::string_view> flags;
        // Whether plain words are taken (and joined into Words()). A program
        // that takes words reads only what begins with "--" as an option, so
        // that a word may begin with a single dash; one that takes none
        // refuses every word and every unknown "-..." text.
        bool words = false;
    };

    // Reads the arguments after the program name.
    static CCommandLine Parse(const COptionSet& options, const std::vector<std::string>& arguments);

    Action GetAction() const { return m_action; }
    const std::string& Error() const { return m_error; }
    // The value of an option that takes one; none when not given.
    std::optional<std::string> Value(std::string_view name) const;
    bool Flag(std::string_view name) const;
    // The words, joined by single blanks as the system hands the rest of a
    // command line to a program.
    const std::string& Words() const { return m_words; }

    // For Help, Version and Error: prints the usage, the version line
    // ("<program> <version>") or the error with a hint to stdout or stderr
    // and answers the exit status; nothing for Run.
    static std::optional<int> Answer(Action action, const std::string& error, const char* program,
                                     const std::string& usage);
    static std::string VersionLine(const char* program);

private:
    static CCommandLine Fail(std::string error);

    Action m_action = Action::Run;
    std::string m_error;
    std::map<std::string, std::string, std::less<>> m_values;
    std::set<std::string, std::less<>> m_flags;
    std::string m_words;
};
