// host/web/web_host.h — what the page's two entries (the editor, a script run) share.
#pragma once

namespace web_host {

// The process as a desktop starts one: files are created readable and writable by their owner
// and readable by others (umask 022; the browser's runtime starts with every bit masked).
void start_process();

} // namespace web_host
