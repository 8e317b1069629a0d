// For the targets of the URL fetchers: a server on 127.0.0.1 in a thread of
// the fuzzing process that answers each request with the current input, as
// bytes on the wire, and then closes the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Starts the server on first use; "http://127.0.0.1:PORT" + path.
std::string serverUrl(const std::string& path);
// The bytes of the next replies.
void setReply(const uint8_t* data, size_t size);

}  // namespace fuzzing
