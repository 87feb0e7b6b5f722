/*
 * Makes locales with localedef into one temporary folder per process. folder() makes that folder
 * on first use and removes it at static destruction. make() runs localedef through a shell pipe
 * for each source once and caches the outcome. A locale counts as made only if newlocale can load
 * it with LOCPATH pointing at the folder. install() then points LOCPATH and LC_ALL at it.
 */
#include "TestLocales.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <map>
#include <sys/wait.h>

namespace
{
struct Folder
{
    // Makes folder() try mkdtemp only once, successful or not.
    bool tried = false;
    std::string path;
    std::string why;
    // Per source: empty once made, else why it could not be.
    std::map<std::string, std::string> made;
    ~Folder()
    {
        // The folder is removed, with everything in it, when static objects are destroyed at
        // process exit.
        if (!path.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

Folder& folder()
{
    static Folder state;
    if (!state.tried)
    {
        state.tried = true;
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR is treated like an unset one.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/test-locales-XXXXXX";
        // mkdtemp replaces the XXXXXX of pattern in place, so on success pattern holds the new
        // path.
        if (mkdtemp(&pattern[0]))
            state.path = pattern;
        else
            state.why = "cannot make a temporary folder from " + pattern;
    }
    return state;
}

std::string run(const std::string& command, int* status)
{
    std::string output;
    // stderr is merged into the pipe, so the localedef messages appear in the failure text.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
    {
        *status = -1;
        return "cannot start: " + command;
    }
    char buffer[512];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// Whether the C library loads the locale from the folder.
bool loads(const std::string& path, const std::string& locale)
{
    const char* old = std::getenv("LOCPATH");
    const std::string saved = old ? old : "";
    setenv("LOCPATH", path.c_str(), 1);
    const locale_t loc = newlocale(LC_ALL_MASK, locale.c_str(), locale_t(nullptr));
    if (loc)
        freelocale(loc);
    // LOCPATH is restored exactly as it was, and unset if it was absent.
    if (old)
        setenv("LOCPATH", saved.c_str(), 1);
    else
        unsetenv("LOCPATH");
    return loc != locale_t(nullptr);
}

std::string makeInto(const std::string& path, const std::string& source)
{
    const std::string locale = TestLocales::name(source);
    int status = 0;
    const std::string command =
        "localedef -i " + source + " -f UTF-8 '" + path + "/" + locale + "'";
    const std::string output = run(command, &status);
    // localedef exits with 1 after mere warnings and still writes the locale.
    if (loads(path, locale))
        return std::string();
    std::error_code ignored;
    // Whatever localedef left for this locale is removed.
    std::filesystem::remove_all(path + "/" + locale, ignored);
    return "the locale " + locale + " could not be made: `" + command + "` exited with " +
           std::to_string(status) + (output.empty() ? std::string() : " saying: " + output) +
           "; the C library cannot load what it made. localedef (libc-bin) and the locale "
           "sources under /usr/share/i18n (Debian's locales package, see "
           "scripts/install-deps.sh) are needed.";
}
} // namespace

std::string TestLocales::name(const std::string& source)
{
    return source + ".UTF-8";
}

std::string TestLocales::make(const std::string& source, std::string* why)
{
    Folder& state = folder();
    // When the folder could not be made, that reason is the failure for every source.
    std::string failure = state.why;
    if (failure.empty())
    {
        // made caches failures too, so a source that failed is never retried and localedef runs at
        // most once per source.
        auto it = state.made.find(source);
        if (it == state.made.end())
            it = state.made.emplace(source, makeInto(state.path, source)).first;
        failure = it->second;
    }
    if (why)
        *why = failure;
    return failure.empty() ? state.path : std::string();
}

bool TestLocales::install(const std::string& source, std::string* why)
{
    const std::string path = make(source, why);
    if (path.empty())
        return false;
    setenv("LOCPATH", path.c_str(), 1);
    setenv("LC_ALL", name(source).c_str(), 1);
    return true;
}
