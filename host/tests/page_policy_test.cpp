/*
 * Checks the policy text that page_policy builds for a configured service address or for none. The
 * helper sources cuts one directive out of that text and splits it into its entries, so the tests
 * compare whole lists in order and an extra or moved source fails them. One test varies the
 * setting and reads connect-src and img-src; the other keeps one setting and reads the directives
 * that must not name a remote host.
 */
#include "core/page_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qurel::page_policy;

namespace {

// The sources one directive of a policy lists, or one entry "(absent)".
std::vector<std::string> sources(const std::string& policy, const std::string& directive) {
    // The added space keeps a name from matching the start of a longer one.
    const auto at = policy.find(directive + ' ');
    if (at == std::string::npos || (at != 0 && policy.substr(at - 2, 2) != "; ")) return {"(absent)"};
    const auto end = policy.find(';', at);
    // In "img-src 'self' data:; x" the semicolon is at 20, so 20 - 0 - 7 - 1 = 12 characters are
    // taken from position 8. The last directive may have no semicolon; npos then takes the rest.
    const std::string list = policy.substr(at + directive.size() + 1, end == std::string::npos ? end : end - at - directive.size() - 1);
    std::vector<std::string> out;
    for (std::size_t start = 0; start < list.size();) {
        const auto space = list.find(' ', start);
        out.push_back(list.substr(start, space == std::string::npos ? space : space - start));
        start = space == std::string::npos ? list.size() : space + 1;
    }
    return out;
}

}  // namespace

TEST(PagePolicy, AdmitsTheConfiguredServiceOriginOnly) {
    struct Case {
        std::optional<std::string> setting;
        std::vector<std::string> connect;
        // Images besides 'self' data: blob: https: (a photo may be an address on any https host).
        std::vector<std::string> plain_images;
    };
    // Path, query and fragment are dropped from the setting, while a port stays. A plain http
    // origin has to appear among the images too, since "https:" does not cover it.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8780/api/app/", {"'self'", "http://127.0.0.1:8780"}, {"http://127.0.0.1:8780"}},
        {"https://interview.example.edu/api/app/?x=1#y", {"'self'", "https://interview.example.edu"}, {}},
        {"https://example.com:8443", {"'self'", "https://example.com:8443"}, {}},
        {"http://[::1]:8780/api/app/", {"'self'", "http://[::1]:8780"}, {"http://[::1]:8780"}},
        {std::nullopt,
         {"'self'", "https:", "http://127.0.0.1:*", "http://localhost:*", "http://[::1]:*"},
         {"http://127.0.0.1:*", "http://localhost:*", "http://[::1]:*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.value_or("(build default)"));
        const std::string policy = page_policy(c.setting);
        EXPECT_EQ(sources(policy, "connect-src"), c.connect);
        std::vector<std::string> images = {"'self'", "data:", "blob:", "https:"};
        images.insert(images.end(), c.plain_images.begin(), c.plain_images.end());
        EXPECT_EQ(sources(policy, "img-src"), images);
    }
}

TEST(PagePolicy, RunsNoScriptOrStyleFromAnywhereElseAndIsNeverFramed) {
    const std::string policy = page_policy("https://interview.example.edu/api/app/");
    for (const char* directive : {"default-src", "script-src", "style-src", "worker-src", "font-src"}) {
        EXPECT_EQ(sources(policy, directive), std::vector<std::string>{"'self'"}) << directive;
    }
    for (const char* directive : {"object-src", "base-uri", "form-action", "frame-ancestors"}) {
        EXPECT_EQ(sources(policy, directive), std::vector<std::string>{"'none'"}) << directive;
    }
    EXPECT_EQ(sources(policy, "media-src"), (std::vector<std::string>{"'self'", "data:", "blob:"}));
    // Searching the whole text also catches 'unsafe-inline' and 'unsafe-eval' in directives not
    // listed above.
    EXPECT_EQ(policy.find("unsafe"), std::string::npos);
}
