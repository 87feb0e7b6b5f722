#ifndef COMMALOCALE_H
#define COMMALOCALE_H

#include <string>

// A locale whose numbers have a decimal comma, made at test time like the other
// locales of TestLocales.h, into the same folder.
namespace CommaLocale
{
// The locale's name, as LC_ALL takes it.
const char* name();

// Makes the locale once per process and gives its folder (for a LOCPATH). Empty
// when it cannot be made; *why then says why.
std::string make(std::string* why);

// make, then LOCPATH and LC_ALL of this process name the locale, so the next
// setlocale(LC_ALL, "") (a QApplication's) takes it. False with *why set on failure.
bool install(std::string* why);

// The decimal point the C library's number functions of this thread use now.
std::string decimalPoint();

// The whole process in the C locale while it lives, then back to the locale it had:
// the reference the comma-locale results are compared with.
class ProcessCLocale
{
public:
    ProcessCLocale();
    ~ProcessCLocale();
    ProcessCLocale(const ProcessCLocale&) = delete;
    ProcessCLocale& operator=(const ProcessCLocale&) = delete;

private:
    std::string saved;
};
} // namespace CommaLocale

#endif
