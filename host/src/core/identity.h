#pragma once

namespace qurel::identity {

inline constexpr const char* kProductName = "知行岛";
inline constexpr const char* kVersion = "1.0.0";
inline constexpr const char* kBundleIdentifier = "com.qurel.interviewassistant.desktop";
inline constexpr const char* kDescription = "知行岛跨平台桌面端";
inline constexpr const char* kPackageName = "qurel-interview-assistant";

// Prefix of every start-up failure written to standard error.
inline constexpr const char* kStartFailurePrefix = "启动知行岛失败: ";
inline constexpr int kStartFailureStatus = 101;

}  // namespace qurel::identity
