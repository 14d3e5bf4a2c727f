#include "platform/desktop/uri_list.h"

#include <glib.h>

#include <memory>

namespace platform::desktop {

namespace {

// A file:// URI names a file of this machine when it has no host part, "localhost" or our
// own host name.
bool host_is_local(const char* host) {
    if (!host || !*host) return true;
    return g_ascii_strcasecmp(host, "localhost") == 0 || g_ascii_strcasecmp(host, g_get_host_name()) == 0;
}

}  // namespace

std::optional<std::string> first_local_file(const std::string& uri_list) {
    std::unique_ptr<gchar*, decltype(&g_strfreev)> uris(g_uri_list_extract_uris(uri_list.c_str()), &g_strfreev);
    if (!uris || !uris.get()[0]) return std::nullopt;
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(uris.get()[0], &host, nullptr);
    std::optional<std::string> result;
    if (path && host_is_local(host)) result = path;
    g_free(path);
    g_free(host);
    return result;
}

}  // namespace platform::desktop
