#include "core/base64.h"

#include <gtest/gtest.h>

#include <string>

TEST(Base64, EncodesWithPadding) {
    struct Case {
        std::string in;
        const char* out;
    };
    const Case cases[] = {{"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
                          {"foo", "Zm9v"},    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"}};
    for (const auto& c : cases) EXPECT_EQ(qurel::base64_encode(c.in), c.out);
}
