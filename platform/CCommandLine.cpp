/*
 * Turns a program's arguments into an action, option values, flags and joined words, and answers
 * the actions that end a program early. Parse walks the arguments once, trying help and version
 * first, then flags, options with a value and plain words; the first argument it cannot place ends
 * the walk through Fail. Callers need to look at the action before the rest, because a Help or
 * Version result holds just what was read before it and an Error result holds no values at all.
 */
#include "platform/CCommandLine.h"

#include <cstdio>

namespace {

// The value of an option that takes one: "--opt=VALUE", or the next
// argument. Nothing when the option is not `name`; `missing` when it is but
// has no value.
std::optional<std::string> TakeValue(const std::vector<std::string>& arguments, size_t& i,
                                     std::string_view name, bool& missing) {
    const std::string& argument = arguments[i];
    if (argument == name) {
        if (i + 1 >= arguments.size()) {
            // The empty string still counts as a found value, so Parse enters its branch for this
            // option and reports it instead of trying the text as a word.
            missing = true;
            return std::string();
        }
        // Advancing the caller's index consumes the value. It is taken whatever it looks like:
        // "--root --help" gives --root the value "--help".
        return arguments[++i];
    }
    // The '=' must follow the name directly: for "--root", "--root=/a" gives "/a", while
    // "--rootdir=/a" is left for other options.
    if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

}  // namespace

CCommandLine CCommandLine::Fail(std::string error) {
    // A fresh object drops the values, flags and words read before the error.
    CCommandLine line;
    line.m_action = Action::Error;
    line.m_error = std::move(error);
    return line;
}

CCommandLine CCommandLine::Parse(const COptionSet& options, const std::vector<std::string>& arguments) {
    CCommandLine line;
    const std::string_view optionStart = options.words ? "--" : "-";
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            line.m_action = Action::Help;
            return line;
        }
        if (argument == "--version") {
            line.m_action = Action::Version;
            return line;
        }
        bool taken = false;
        for (const std::string_view flag : options.flags) {
            if (argument == flag) {
                line.m_flags.emplace(flag);
                taken = true;
            }
        }
        for (const CValueOption& option : options.values) {
            // Once TakeValue has moved `i`, a further turn would compare the value, not the
            // option, with the remaining names.
            if (taken) {
                break;
            }
            bool missing = false;
            if (std::optional<std::string> value = TakeValue(arguments, i, option.name, missing)) {
                if (missing || value->empty()) {
                    return Fail("option " + std::string(option.name) + " needs " + std::string(option.what));
                }
                line.m_values[std::string(option.name)] = std::move(*value);
                taken = true;
            }
        }
        if (taken) {
            continue;
        }
        if (argument.starts_with(optionStart)) {
            return Fail("unknown option " + argument);
        }
        if (!options.words) {
            return Fail("unexpected argument " + argument);
        }
        line.m_words += (line.m_words.empty() ? "" : " ") + argument;
    }
    return line;
}

std::optional<std::string> CCommandLine::Value(std::string_view name) const {
    const auto found = m_values.find(name);
    if (found == m_values.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool CCommandLine::Flag(std::string_view name) const {
    return m_flags.contains(name);
}

std::optional<int> CCommandLine::Answer(Action action, const std::string& error, const char* program,
                                        const std::string& usage) {
    switch (action) {
        case Action::Help:
            std::fputs(usage.c_str(), stdout);
            return 0;
        case Action::Version:
            std::fputs(VersionLine(program).c_str(), stdout);
            return 0;
        case Action::Error:
            std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, error.c_str(), program);
            return kBadOption;
        case Action::Run:
            break;
    }
    return std::nullopt;
}

std::string CCommandLine::VersionLine(const char* program) {
    return std::string(program) + " " + VEXL_VERSION_STRING + "\n";
}
