#ifndef CLASSICNUMERICSCOPE_H
#define CLASSICNUMERICSCOPE_H

// Holds the classic notation of numbers ('.' as the decimal point, no grouping) and
// the classic character classes and case for the calling thread while it lives,
// whatever locale the host set for the process. A Qt application on Unix sets the C
// library's locale from the user's environment, and the C functions that VTK's and
// PCL's readers and writers use follow it: the number functions (atof, strtod, sscanf,
// fprintf), and tolower, with which VTK lower-cases the keywords of its legacy and STL
// files, and which leaves 'I' alone under Turkish and Azerbaijani locales. A file's
// numbers and keywords must not follow the user. Only the calling thread's locale
// changes, and only in its numbers and characters; its previous locale comes back when
// the scope ends, however it ends. File names are bytes to the C library and Qt
// encodes them with the codec it chose at start-up, so they are not affected.
//
// The scope never sets the process locale. When the thread follows the process
// locale, the scope copies it under ProcessLocaleGuard's lock, so it never copies the
// "C" that VTK's legacy readers and writers leave while they run. Those calls are
// made through ProcessWideState (ProcessWideState.h).
//
// Declared once where reading or writing enters the system:
//     const ClassicNumericScope classic;

#include "ProcessLocaleGuard.h"

#include <atomic>
#include <cstdio>
#include <locale.h>
#include <mutex>

class ClassicNumericScope
{
public:
    ClassicNumericScope()
    {
        const locale_t current = uselocale(locale_t(nullptr));
        locale_t base = locale_t(nullptr);
        if (current == LC_GLOBAL_LOCALE)
        {
            const std::lock_guard<std::recursive_mutex> lock(ProcessLocaleGuard::mutex());
            base = duplocale(LC_GLOBAL_LOCALE);
        }
        else
        {
            base = duplocale(current);
        }
        if (base != locale_t(nullptr))
        {
            classic = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "C", base);
            // On failure newlocale leaves the base alone.
            if (classic == locale_t(nullptr))
                freelocale(base);
        }
        if (classic == locale_t(nullptr))
        {
            // Without memory for a locale object the numbers follow the process
            // locale; refusing the file would help nobody.
            static std::atomic<bool> warned(false);
            if (!warned.exchange(true))
                std::fputs("ClassicNumericScope: no classic locale for this thread; "
                           "numbers and keywords in files follow the process locale\n",
                           stderr);
            return;
        }
        previous = uselocale(classic);
    }

    ~ClassicNumericScope()
    {
        if (classic != locale_t(nullptr))
        {
            uselocale(previous);
            freelocale(classic);
        }
    }

    ClassicNumericScope(const ClassicNumericScope&) = delete;
    ClassicNumericScope& operator=(const ClassicNumericScope&) = delete;

    // Whether the classic notation is really held (false only when no locale object
    // could be made).
    bool isHeld() const { return classic != locale_t(nullptr); }

private:
    locale_t classic = locale_t(nullptr);
    // What uselocale gave back: LC_GLOBAL_LOCALE when the thread followed the process.
    locale_t previous = locale_t(nullptr);
};

#endif
