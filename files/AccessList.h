// POSIX access lists (the "system.posix_acl_access" attribute) of a file
// that a save replaces: carried to the replacement, or, where they cannot
// be, the permission bits that give no user or group more than the list did.
#pragma once

#include <sys/types.h>

#include <string>

// The access list of the open file fd as the kernel stores it: empty when
// the file has none (or its file system keeps none). False when it could
// not be read; list is then empty.
bool ReadAccessList(int fd, std::string* list);

// Gives the open file fd the access list list (its permission bits follow
// the list), or removes the one it has when list is empty. False when that
// could not be done.
bool WriteAccessList(int fd, const std::string& list);

// The permission bits (0777) of a file whose access list is list, to be
// used without the list: the group bits are what the owning group's own
// entry grants within the mask (the bits of such a file show the mask, which
// also covers the users and groups the list names). mode itself when list is
// empty or cannot be read.
mode_t PermissionsWithoutList(const std::string& list, mode_t mode);
