#ifndef MTLOPACITY_H
#define MTLOPACITY_H

// The opacity of an exported OBJ model's materials as other programs read it. VTK's
// OBJ exporter writes a material's opacity as "Tr <opacity>", but in the MTL
// convention "d" is the opacity and "Tr" the transparency, 1 - opacity: an opaque
// model would open fully transparent elsewhere. The exporter's material file is
// rewritten after it: each "Tr <opacity>" line becomes "d <opacity>" and
// "Tr <1 - opacity>". Everything else in the file stays as the exporter wrote it.

#include "TextLexer.h"

#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace MtlOpacity
{
// The material text with its "Tr" lines written in the MTL convention.
inline std::string conventional(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 64);
    std::size_t at = 0;
    std::string_view line;
    while (TextLexer::nextLine(text, &at, &line))
    {
        const bool ended = text[at - 1] == '\n';
        std::size_t word = 0;
        const std::string_view keyword = TextLexer::nextWord(line, &word, TextLexer::cSpace);
        const std::string_view rest = line.substr(word);
        const TextLexer::Number<double> opacity = TextLexer::toDouble(rest);
        if (keyword != "Tr" || !opacity)
        {
            result.append(line.data(), line.size());
            if (ended)
                result += '\n';
            continue;
        }
        // The exporter prints with a stream's six significant digits; so does this.
        std::ostringstream transparency;
        transparency.imbue(std::locale::classic());
        transparency << 1.0 - opacity.value;
        std::size_t valueStart = 0;
        const std::string_view value = TextLexer::nextWord(rest, &valueStart, TextLexer::cSpace);
        result += "d ";
        result.append(value.data(), value.size());
        result += "\nTr " + transparency.str() + "\n";
    }
    return result;
}

// Rewrites the material file at path (a local 8-bit name); false when it cannot be
// read or written.
inline bool rewrite(const std::string& path)
{
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad())
            return false;
    }
    const std::string fixed = conventional(text);
    if (fixed == text)
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << fixed;
    out.close();
    return bool(out);
}
} // namespace MtlOpacity

#endif
