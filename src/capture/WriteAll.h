#pragma once

#include <cstddef>

// Writes all of `data` to the blocking descriptor `fd`, going on after
// interruptions and short writes. 0, or the errno that stopped it.
int writeAll(int fd, const void* data, std::size_t size);
