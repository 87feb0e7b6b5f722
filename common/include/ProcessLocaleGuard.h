#ifndef PROCESSLOCALEGUARD_H
#define PROCESSLOCALEGUARD_H

// Undoes what VTK's legacy reader and writers do to the whole process. Their files are
// opened and closed through std::locale::global: the C++ global locale becomes the
// classic one while they work, and the C library's locale of the process is "C" from
// then on. ProcessWideState (ProcessWideState.h) holds one around each such reader or
// writer, and around the other classes that keep process-wide state. It holds the one
// lock of the process under which its locale is looked at and set, saves the C
// library's and the C++ global locale, and puts both back when it ends. While it
// holds, other threads that follow the process locale see "C"; threads inside a
// ClassicNumericScope keep their own.
//
// setlocale is not safe while another thread calls it, and two guards that overlap
// would each save the other's temporary "C": hence one lock for all of them.

#include <clocale>
#include <locale>
#include <mutex>
#include <string>

class ProcessLocaleGuard
{
public:
    ProcessLocaleGuard() : lock(mutex())
    {
        if (const char* name = std::setlocale(LC_ALL, nullptr))
            cLocale = name;
    }

    ~ProcessLocaleGuard()
    {
        // The C++ global locale first: setting it sets the C library's too when it
        // has a name.
        if (std::locale() != cppLocale)
            std::locale::global(cppLocale);
        const char* now = std::setlocale(LC_ALL, nullptr);
        if (!cLocale.empty() && (!now || cLocale != now))
            std::setlocale(LC_ALL, cLocale.c_str());
    }

    ProcessLocaleGuard(const ProcessLocaleGuard&) = delete;
    ProcessLocaleGuard& operator=(const ProcessLocaleGuard&) = delete;

    // The process's one lock for its locale. The header is compiled into several
    // shared libraries and plug-ins whose symbols are hidden by default: the default
    // visibility makes the dynamic linker bind every copy of this function's mutex to
    // one object (a unique global symbol), so all of them share it. Recursive, so that
    // a guard may be declared where one is already held.
    __attribute__((visibility("default"))) static std::recursive_mutex& mutex()
    {
        static std::recursive_mutex theMutex;
        return theMutex;
    }

private:
    std::lock_guard<std::recursive_mutex> lock;
    std::string cLocale;
    std::locale cppLocale;
};

#endif
