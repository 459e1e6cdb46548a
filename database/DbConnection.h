#pragma once

#include "database/DbLock.h"
#include "database/file/ExtendedAttributes.h"
#include "database/sqlite/Connection.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform { class Report; }

// Opening and closing the notice database, and copying the template to make a new one.
namespace database {

using dbfile::AttributeNotKept;

/// The template every new notice database is copied from: beside the program.
inline constexpr const char* kTemplateName = "MasterKOLV_TPR.mdb";
std::filesystem::path templatePath();

/// Copies the template to the file `path` names, replacing a file there only once the copy is
/// complete and has that file's access: its permission bits, its group where this user is one
/// of its members (its owner too for root), and its access control list; the journal of a file
/// replaced goes only once the copy is in its place. Shows the failure and returns false when
/// it cannot, the file there left as it was with its journal; one of those three that cannot be
/// given is named, with what to do. The file's other extended attributes come too where they
/// can: those that cannot are put in `notKept` (cleared first), and the file is replaced.
[[nodiscard]] bool copyTemplateDB(const std::string& path, platform::Report& report,
                                  const std::filesystem::path& templateFile = templatePath(),
                                  std::vector<AttributeNotKept>* notKept = nullptr);

/// Opens an existing notice database; never creates a file, and opens nothing that is no regular
/// file. The connection holds the locks of the database until it closes: `held` when the caller
/// took them (the file's is taken again, on the file there now), else they are taken here. A
/// database that its user cannot write, whose folder or log they cannot write, that has more
/// than one name, or whose lock file they cannot open, or can neither lock nor remove, opens
/// read-only; where the reason is not the file's or folder's mode, a message says it. A path
/// that cannot be followed is refused with the system's reason, one that leads to no file as
/// not existing. A Microsoft Access database, told by its first bytes, is refused before any
/// lock is taken, its folder left as it was, saying how its notices come over. Failures are
/// shown titled "OpenDB".
[[nodiscard]] bool OpenDB(const std::string& path, db::Connection& conn, platform::Report& report,
                          DbLock held = {});

/// Closes the connection; closing a closed one does nothing. When its write-ahead log could
/// not be folded into the file (a full disk), says so, naming both files, which then belong
/// together, and the room the disk lacks; false. A log folded in that could not be removed
/// (its folder made read-only) is said to be empty, the file holding every change; false.
bool closeDB(db::Connection& conn, platform::Report& report);

/// Makes the database file alone hold every save so far, its write-ahead log folded in; the
/// database stays open. When it cannot (a full disk), says so as closeDB does; false.
bool foldLogIn(db::Connection& conn, platform::Report& report);

}  // namespace database
