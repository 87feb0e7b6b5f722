#ifndef TESTLOCALES_H
#define TESTLOCALES_H

#include <string>

// Locales made at test time with localedef from the C library's locale sources
// (Debian's "locales" package, which scripts/install-deps.sh installs), all into one
// temporary folder per process that LOCPATH names. The folder goes when the process
// ends.
namespace TestLocales
{
// The name LC_ALL takes for the locale made from source ("tr_TR" gives "tr_TR.UTF-8").
std::string name(const std::string& source);

// Makes the locale once per process and gives the folder (for a LOCPATH). Empty when
// it cannot be made; *why then says why.
std::string make(const std::string& source, std::string* why);

// make, then LOCPATH and LC_ALL of this process name the locale, so the next
// setlocale(LC_ALL, "") (a QApplication's) takes it. False with *why set on failure.
bool install(const std::string& source, std::string* why);
} // namespace TestLocales

#endif
