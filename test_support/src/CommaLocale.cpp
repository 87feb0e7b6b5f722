#include "CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <langinfo.h>
#include <locale.h>
#include <sys/wait.h>

namespace
{
struct Made
{
    bool tried = false;
    std::string folder;
    std::string why;
    ~Made()
    {
        if (!folder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

Made& made()
{
    static Made state;
    return state;
}

std::string run(const std::string& command, int* status)
{
    std::string output;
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

// The radix character of the locale in folder, or empty when the C library cannot
// load it from there.
std::string radixOf(const std::string& folder)
{
    const char* old = std::getenv("LOCPATH");
    const std::string saved = old ? old : "";
    setenv("LOCPATH", folder.c_str(), 1);
    std::string radix;
    if (locale_t loc = newlocale(LC_ALL_MASK, CommaLocale::name(), locale_t(nullptr)))
    {
        radix = nl_langinfo_l(RADIXCHAR, loc);
        freelocale(loc);
    }
    if (old)
        setenv("LOCPATH", saved.c_str(), 1);
    else
        unsetenv("LOCPATH");
    return radix;
}

void makeOnce(Made& state)
{
    state.tried = true;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/comma-locale-XXXXXX";
    if (!mkdtemp(&pattern[0]))
    {
        state.why = "cannot make a temporary folder from " + pattern;
        return;
    }
    state.folder = pattern;
    int status = 0;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + state.folder + "/" + CommaLocale::name() + "'";
    const std::string output = run(command, &status);
    // localedef exits with 1 after mere warnings and still writes the locale.
    const std::string radix = radixOf(state.folder);
    if (radix == ",")
        return;
    state.why = "the comma locale could not be made: `" + command + "` exited with " +
                std::to_string(status) + (output.empty() ? std::string() : " saying: " + output) +
                (radix.empty() ? "; the C library cannot load what it made"
                               : "; its decimal point is '" + radix + "', not ','") +
                ". localedef (libc-bin) and the locale sources under /usr/share/i18n "
                "(Debian's locales package, see scripts/install-deps.sh) are needed.";
    std::error_code ignored;
    std::filesystem::remove_all(state.folder, ignored);
    state.folder.clear();
}
} // namespace

const char* CommaLocale::name()
{
    return "de_DE.UTF-8";
}

std::string CommaLocale::make(std::string* why)
{
    Made& state = made();
    if (!state.tried)
        makeOnce(state);
    if (why)
        *why = state.why;
    return state.folder;
}

bool CommaLocale::install(std::string* why)
{
    const std::string folder = make(why);
    if (folder.empty())
        return false;
    setenv("LOCPATH", folder.c_str(), 1);
    setenv("LC_ALL", name(), 1);
    return true;
}

std::string CommaLocale::decimalPoint()
{
    return localeconv()->decimal_point;
}

CommaLocale::ProcessCLocale::ProcessCLocale() : saved(std::setlocale(LC_ALL, nullptr))
{
    std::setlocale(LC_ALL, "C");
}

CommaLocale::ProcessCLocale::~ProcessCLocale()
{
    std::setlocale(LC_ALL, saved.c_str());
}
