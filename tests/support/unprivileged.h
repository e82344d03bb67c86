#pragma once

// Running a test body without root's rights, so that permission checks apply to it.

#include <functional>

// The user and group id the body runs as when the tests run as root ("nobody").
inline const unsigned UNPRIVILEGED_ID = 65534;

// Runs `body` and returns what it returns. As root, `body` runs in a forked child that first
// drops every group and takes the uid and gid UNPRIVILEGED_ID; the result is true only when the
// child could drop its rights and `body` returned true. Anything the body needs must then be
// reachable for that user (directories searchable, files readable). As any other user `body`
// runs in this process.
[[nodiscard]] bool RunAsUnprivileged(const std::function<bool()>& body);
