/*
 * Makes the de_DE locale through TestLocales and accepts it only if the C library, loading it from
 * the made folder, reports ',' as its radix character. install puts the folder and the locale name
 * into LOCPATH and LC_ALL. ProcessCLocale switches the whole process to the C locale and restores
 * the saved one when it is destroyed.
 */
#include "CommaLocale.h"

#include "TestLocales.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace
{
const char* const source = "de_DE";

// The radix character of the locale in folder, or empty when the C library cannot
// load it from there.
std::string radixOf(const std::string& folder)
{
    // The old value is copied before setenv runs, because setenv can invalidate the pointer getenv
    // returned.
    const char* old = std::getenv("LOCPATH");
    const std::string saved = old ? old : "";
    setenv("LOCPATH", folder.c_str(), 1);
    std::string radix;
    if (locale_t loc = newlocale(LC_ALL_MASK, CommaLocale::name(), locale_t(nullptr)))
    {
        radix = nl_langinfo_l(RADIXCHAR, loc);
        freelocale(loc);
    }
    // LOCPATH is restored exactly as it was, and unset again if it was absent.
    if (old)
        setenv("LOCPATH", saved.c_str(), 1);
    else
        unsetenv("LOCPATH");
    return radix;
}
} // namespace

const char* CommaLocale::name()
{
    static const std::string made = TestLocales::name(source);
    return made.c_str();
}

std::string CommaLocale::make(std::string* why)
{
    std::string failure;
    const std::string folder = TestLocales::make(source, &failure);
    if (!folder.empty())
    {
        const std::string radix = radixOf(folder);
        // A locale that was made but lacks a decimal comma counts as a failure, and its radix goes
        // into the message.
        if (radix == ",")
        {
            if (why)
                why->clear();
            return folder;
        }
        failure = std::string("the comma locale ") + name() +
                  " was made, but its decimal point is '" + radix + "', not ','";
    }
    if (why)
        *why = failure;
    return std::string();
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

// The string setlocale returns is copied into saved before the next setlocale call can overwrite
// it.
CommaLocale::ProcessCLocale::ProcessCLocale() : saved(std::setlocale(LC_ALL, nullptr))
{
    std::setlocale(LC_ALL, "C");
}

CommaLocale::ProcessCLocale::~ProcessCLocale()
{
    std::setlocale(LC_ALL, saved.c_str());
}
