// What a file dropped on the window names: the first local file of a text/uri-list.
#pragma once

#include <optional>
#include <string>

namespace platform::desktop {

// The local path of the first entry of `uri_list` (CRLF-separated URIs, '#' lines being
// comments) when it is a file:// URI of this machine; nothing otherwise.
std::optional<std::string> first_local_file(const std::string& uri_list);

}  // namespace platform::desktop
