#pragma once

// Writing to stderr when the rest of the process may be stuck: no stream, no lock, no
// allocation, so that it works while another thread holds stdio's lock or the heap's.

#include <string_view>

namespace tunewell {

void WriteToStderrNow(std::string_view text) noexcept;

}  // namespace tunewell
