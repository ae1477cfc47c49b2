// pc/dos_file.cpp — C streams over the disk's handles, made with fopencookie.
//
// No file is touched here: the stream's callbacks only move bytes to and from the disk.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1 // fopencookie
#endif

#include "pc/dos_file.h"

#include "pc/machine.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace {

// Gives the program C streams over the disk's handles. dos_fopen opens a handle and wraps it with
// fopencookie, the handle number itself travelling as the cookie, so a stream has no state of its
// own to free. The C library then calls the callbacks as it fills or flushes its buffer, and
// fclose flushes before stream_close commits, so a save's outcome is known only from fclose.
int handle_of(void *cookie) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
}

ssize_t stream_read(void *cookie, char *buffer, size_t size) {
    return static_cast<ssize_t>(pc::machine().disk().read(
        handle_of(cookie), std::span(reinterpret_cast<uint8_t *>(buffer), size)));
}

ssize_t stream_write(void *cookie, const char *buffer, size_t size) {
    const bool written = pc::machine().disk().write(
        handle_of(cookie), std::span(reinterpret_cast<const uint8_t *>(buffer), size));
    return written ? static_cast<ssize_t>(size) : -1;
}

int stream_close(void *cookie) {
    pc::Machine &m = pc::machine();
    const int handle = handle_of(cookie);
    // The name is fetched before the close, which frees the slot and would leave it empty. It is
    // looked up only while the log is on.
    const std::string name = m.call_log().on() ? m.disk().name_of(handle) : std::string{};
    const bool closed = static_cast<bool>(m.disk().close(handle));
    m.call_log().disk_close(name, closed);
    return closed ? 0 : -1;
}

// The program's open as the call log shows it; the stream, or null when it failed.
FILE *logged(const char *filename, const char *mode, FILE *stream) {
    pc::machine().call_log().disk_open(filename, mode, stream != nullptr);
    return stream;
}

FILE *open_stream(const char *filename, const char *mode) {
    pc::OpenMode open_mode;
    // Modes must match exactly: "r+" or "a" returns null before the disk is asked, so
    // last_failure() does not change.
    if (std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rb") == 0) {
        open_mode = pc::OpenMode::read;
    } else if (std::strcmp(mode, "w") == 0 || std::strcmp(mode, "wb") == 0) {
        open_mode = pc::OpenMode::write;
    } else {
        return nullptr;
    }
    pc::Disk &disk = pc::machine().disk();
    const int handle = disk.open(filename, open_mode);
    if (handle < 0) {
        return nullptr;
    }
    cookie_io_functions_t functions{};
    functions.read = open_mode == pc::OpenMode::read ? stream_read : nullptr;
    functions.write = open_mode == pc::OpenMode::write ? stream_write : nullptr;
    functions.close = stream_close;
    // Handle 0 becomes a null cookie, which is harmless because the cookie is only converted back
    // to a number, never dereferenced.
    FILE *stream = fopencookie(reinterpret_cast<void *>(static_cast<std::intptr_t>(handle)),
                               open_mode == pc::OpenMode::read ? "rb" : "wb", functions);
    // With no stream, nothing would ever close the handle, so it is discarded here and its slot
    // freed.
    if (stream == nullptr) {
        disk.discard(handle);
    }
    return stream;
}

} // namespace

FILE *dos_fopen(const char *filename, const char *mode) {
    if (filename == nullptr || mode == nullptr) {
        return nullptr;
    }
    return logged(filename, mode, open_stream(filename, mode));
}
