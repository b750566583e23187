#pragma once
// Replacing a small file of the instrument's own folders so that a power
// cut leaves either the old or the new content, never a truncated file.

#include <cstddef>

// Writes `size` bytes into a new file beside `path`, flushes it to the
// medium and renames it over `path` (a link planted at `path` is replaced,
// never written through). false, with errno set and `path` untouched, when
// any step fails.
bool replace_file(const char *path, const void *data, size_t size);
