#include "MtlOpacity.h"

#include <gtest/gtest.h>

#include <string>

// The exporter's "Tr <opacity>" becomes the MTL convention's opacity and
// transparency; every other line, and a material without "Tr", stays as written.
TEST(MtlOpacity, TrLinesBecomeOpacityAndTransparency)
{
    const std::pair<std::string, std::string> cases[] = {
        {"newmtl mtl1\nKd 1 0.5 0.25\nTr 1\nillum 3\n",
         "newmtl mtl1\nKd 1 0.5 0.25\nd 1\nTr 0\nillum 3\n"},
        {"newmtl a\nTr 0.35\n\nnewmtl b\nTr 0\n",
         "newmtl a\nd 0.35\nTr 0.65\n\nnewmtl b\nd 0\nTr 1\n"},
        {"newmtl a\nTr 0.123457", "newmtl a\nd 0.123457\nTr 0.876543\n"},
        {"# Tr 1 in a comment\nmap_Kd Tr.png\n", "# Tr 1 in a comment\nmap_Kd Tr.png\n"},
        {"newmtl a\nKd 1 1 1\n", "newmtl a\nKd 1 1 1\n"},
        {"Tr\nTrx 1\n", "Tr\nTrx 1\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MtlOpacity::conventional(c.first), c.second) << c.first;
}
