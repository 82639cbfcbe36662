#pragma once

// The one way to open a named file that is meant to be a regular one. It depends on nothing else here, so that the
// platform layer and the companions can use it too.
namespace kzfoundation::system {

// Opens `path` with `flags` only when it is a regular file, and waits for nothing: merely opening a named pipe holds
// the caller up until the pipe has a writer, and opening a device can have effects of its own. The path is looked at
// before it is opened, so that nothing else is ever opened, and the file that was opened is looked at once more, as
// something else may have taken its place meanwhile. A missing path is opened only to be made, with O_CREAT.
//
// Answers the descriptor, which child processes do not inherit, or -1 with errno: EINVAL for anything but a regular
// file, else the error of the look or of the open itself, such as ENOENT for a file that went away meanwhile.
int OpenRegularFile(const char* path, int flags);

} // namespace kzfoundation::system
