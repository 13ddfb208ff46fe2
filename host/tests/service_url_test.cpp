/*
 * Checks the rule for service addresses with one list that must come back unchanged and one that
 * must be refused with an error naming the setting.
 */
#include "core/service_url.h"

#include <gtest/gtest.h>

using qurel::validate_service_base_url;

TEST(ServiceBaseUrl, AcceptsHttpsAndLoopbackHttp) {
    for (const char* url : {"https://api.example.com/api/app/", "https://example.com", "https://example.com:8443/x",
                            "http://127.0.0.1:8780/api/app/", "http://127.255.0.9/", "http://localhost:8780/api/app/",
                            "http://LOCALHOST/", "http://[::1]:8780/api/app/", "http://127.0.0.1"}) {
        const auto result = validate_service_base_url(url);
        ASSERT_TRUE(result) << url << ": " << result.error();
        EXPECT_EQ(result.value(), url);
    }
}

TEST(ServiceBaseUrl, RefusesEverythingElse) {
    // Many entries only look like loopback: a longer host name, a user part before "@", the short
    // form 127.1. Port 99999 exceeds 65535, and an upper-case scheme is refused though an
    // upper-case host is not.
    for (const char* url : {"", "ftp://example.com/", "HTTPS://example.com/", "http://example.com/api/app/",
                            "http://10.0.0.1/", "http://128.0.0.1/", "http://127.0.0.1.evil.com/",
                            "http://localhost.evil.com/", "http://127.0.0.1@evil.com/", "http://user:pw@localhost/",
                            "https://", "http://:8780/", "http://127.0.0.1:99999/", "http://127.0.0.1:80x/",
                            " https://example.com/", "https://exa mple.com/", "http://[::2]/", "http://127.0.0.256/",
                            "http://127.1/", "javascript:alert(1)"}) {
        const auto result = validate_service_base_url(url);
        EXPECT_FALSE(result) << url;
        if (!result) EXPECT_NE(result.error().find("QUREL_SERVICE_BASE_URL"), std::string::npos);
    }
}
