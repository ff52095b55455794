#pragma once
#include <functional>
#include <string>
#include <fmt/format.h>

enum class LogLevel { Debug, Info, Warning, Error };

/// The engine's log: every line goes to stderr and, once a file is opened, to the log file in the data folder.
/// Debug lines (diagnostics for developers) are dropped unless debug logging is on.
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, const std::string& line);
    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (_debug) Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    /// Appends to this file from now on, starting with `firstLine` (file only: which program and libraries
    /// wrote what follows), then the lines written before any file was opened, so a failure at start-up is
    /// kept too. False (and a line on stderr) when it cannot be opened.
    static bool OpenFile(const std::string& path, const std::string& firstLine = "");
    static void CloseFile();
    /// Lines are also handed to the listener (tests read them); nullptr removes it.
    static void SetListener(Listener listener);
    /// How many error lines were written since the start (a headless run that met one fails).
    static int ErrorCount();
    /// The first error line written since the last ForgetFirstError() (empty when none was): what a run
    /// that failed on errors names as their cause.
    static const std::string& FirstError();
    static void ForgetFirstError();
    /// Stops lines reaching stderr (tests that provoke errors on purpose).
    static void SetQuiet(bool quiet);
    /// Lets debug lines through (off by default).
    static void SetDebug(bool on) { _debug = on; }
    static bool debugEnabled() { return _debug; }

private:
    static inline bool _debug = false;
};
