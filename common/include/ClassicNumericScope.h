#ifndef CLASSICNUMERICSCOPE_H
#define CLASSICNUMERICSCOPE_H

// Holds the classic numeric notation ('.' as the decimal point, no grouping) for the
// calling thread while it lives, whatever locale the host set for the process. A
// Qt application on Unix sets the C library's locale from the user's environment, and
// the C number functions that VTK's and PCL's readers and writers use (atof, strtod,
// sscanf, fprintf) follow it; a file's numbers must not. Only the calling thread's
// locale changes, and only in its numbers; its previous locale comes back when the
// scope ends, however it ends.
//
// VTK's legacy reader and writers (vtkDataReader, vtkDataWriter and their subclasses)
// switch the process locale to "C" through std::locale::global and leave it there; the
// scope puts back the process locale the host had when it began, and sets the process
// locale in no other case.
//
// Declared once where reading or writing enters the system:
//     const ClassicNumericScope classic;

#include <atomic>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string>

class ClassicNumericScope
{
public:
    ClassicNumericScope()
    {
        if (const char* name = std::setlocale(LC_ALL, nullptr))
            processLocale = name;
        const locale_t base = duplocale(uselocale(locale_t(nullptr)));
        if (base != locale_t(nullptr))
        {
            classic = newlocale(LC_NUMERIC_MASK, "C", base);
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
                std::fputs("ClassicNumericScope: no classic numeric locale for this thread; "
                           "numbers in files follow the process locale\n",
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
        const char* now = std::setlocale(LC_ALL, nullptr);
        if (!processLocale.empty() && (!now || processLocale != now))
            std::setlocale(LC_ALL, processLocale.c_str());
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
    // The process locale's name at the start.
    std::string processLocale;
};

#endif
