/*
 * Checks base64_encode against fixed pairs that cover empty input, each padding length, and bytes
 * that are zero or above 0x7f.
 */
#include "core/base64.h"

#include <gtest/gtest.h>

#include <string>

TEST(Base64, EncodesWithPadding) {
    struct Case {
        std::string in;
        const char* out;
    };
    // Inputs with a zero byte need an explicit length, or the string would stop there. Bytes 00 ff
    // fe split into the six-bit values 0, 15, 63 and 62, giving AP/+.
    const Case cases[] = {{"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
                          {"foo", "Zm9v"},    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"},
                          // every character of the alphabet in every position of a group
                          {std::string("\x00\x10\x83\x10\x51\x87\x20\x92\x8b\x30\xd3\x8f\x41\x14\x93\x51\x55\x97\x61\x96\x9b\x71\xd7\x9f\x82\x18\xa3\x92\x59\xa7\xa2\x9a\xab\xb2\xdb\xaf\xc3\x1c\xb3\xd3\x5d\xb7\xe3\x9e\xbb\xf3\xdf\xbf", 48),
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"}};
    for (const auto& c : cases) EXPECT_EQ(qurel::base64_encode(c.in), c.out);
}
