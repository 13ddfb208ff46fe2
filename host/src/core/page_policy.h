#pragma once

#include <optional>
#include <string>

namespace qurel {

// The Content-Security-Policy of the app's own pages: scripts, styles and workers only from the app,
// images and sound also from data: and blob: addresses the page makes itself, requests only to the
// service, and never framed. `service_base_url` is the validated setting; without it the page uses its
// build default, so the policy admits what the setting would accept (https, or http on loopback).
std::string page_policy(const std::optional<std::string>& service_base_url);

}  // namespace qurel
