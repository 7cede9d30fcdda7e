// Every message a failure can carry, with its English text. A failure is formed only from an
// entry here (core/product/message.h), and every page catalogue holds each key with the same
// placeholders, so a message added here cannot reach a page untranslated without a test
// failing. The English is what the log and the silent runs write, and what a page shows when
// its catalogue lacks the key.
//
// A {placeholder} is a detail the page shows exactly as given: a folder, a count or a size, the
// system's own error text, or a message of its own (an {error} or a {detail}), which the page
// shows in its language too.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace gloamrift {

enum class MessageId {
    kSystemError,
    kCouldntCreate,
    kCouldntWrite,
    kWriteFailed,
    kWriteAcceptedNothing,
    kCouldntPlaceGame,
    kCouldntReadInstaller,
    kInstallerDamaged,
    kGameNotInInstaller,
    kInstallerCutShort,
    kGameFailsChecksum,
    kPathTooLong,
    kNotEnoughSpace,
    kInstallNotFound,
    kCouldntRemoveGame,
    kPipelineUnderWay,
    kProgramNotFound,
    kCommandNotFound,
    kInstallRefusedInUninstall,
    kUninstallRefusedOutsideUninstall,
    kLaunchRefused,
    kArgumentsNotObject,
    kArgumentMissing,
    kArgumentNotString,
    kArgumentNotBoolean,
};

struct MessageTemplate {
    MessageId id;
    std::string_view key;  // the message's key in the catalogues' "messages"
    std::string_view english;
};

inline constexpr std::array kMessageTable = {
    // The system's (or the runtime's) own text for an error, in Windows' display language.
    MessageTemplate{MessageId::kSystemError, "system_error", "{error}"},
    MessageTemplate{MessageId::kCouldntCreate, "couldnt_create", "Couldn't create {folder}: {error}"},
    MessageTemplate{MessageId::kCouldntWrite, "couldnt_write", "Couldn't write to {folder}: {error}"},
    MessageTemplate{MessageId::kWriteFailed, "write_failed", "Write failed: {error}"},
    MessageTemplate{MessageId::kWriteAcceptedNothing, "write_accepted_nothing", "failed to write whole buffer"},
    MessageTemplate{MessageId::kCouldntPlaceGame, "couldnt_place_game", "Couldn't place Gloamrift.exe: {error}"},
    MessageTemplate{MessageId::kCouldntReadInstaller, "couldnt_read_installer", "Couldn't read the installer: {error}"},
    MessageTemplate{MessageId::kInstallerDamaged, "installer_damaged",
                    "The installer is damaged ({detail}). Download Gloamrift Setup again; the installed game was not "
                    "changed."},
    MessageTemplate{MessageId::kGameNotInInstaller, "game_not_in_installer",
                    "the game is not in the installer's file data"},
    MessageTemplate{MessageId::kInstallerCutShort, "installer_cut_short", "the installer's file ends too soon"},
    MessageTemplate{MessageId::kGameFailsChecksum, "game_fails_checksum", "the game inside it fails its checksum"},
    MessageTemplate{MessageId::kPathTooLong, "path_too_long",
                    "Couldn't install to {folder}: the path is too long for Windows. {file} would have {length} "
                    "characters, and Windows allows {limit}. Choose a shorter folder."},
    MessageTemplate{MessageId::kNotEnoughSpace, "not_enough_space",
                    "Couldn't install to {folder}: there isn't enough space on {drive}. Gloamrift needs {needed} MB "
                    "there and {free} MB is free. Free some space or choose another folder."},
    MessageTemplate{MessageId::kInstallNotFound, "install_not_found", "Gloamrift install not found"},
    MessageTemplate{MessageId::kCouldntRemoveGame, "couldnt_remove_game", "couldn't remove Gloamrift.exe: {error}"},
    MessageTemplate{MessageId::kPipelineUnderWay, "pipeline_under_way",
                    "An install or uninstall is already running. Wait until it has finished, then try again."},
    MessageTemplate{MessageId::kProgramNotFound, "program_not_found", "program not found"},
    // The host's own answers to a call the pages never make: an unknown command, bad arguments.
    MessageTemplate{MessageId::kCommandNotFound, "command_not_found", "command {command} not found"},
    // Requests a run does not serve, refused whatever the page asks.
    MessageTemplate{MessageId::kInstallRefusedInUninstall, "install_refused_in_uninstall",
                    "command `install` is not allowed in uninstall mode"},
    MessageTemplate{MessageId::kUninstallRefusedOutsideUninstall, "uninstall_refused_outside_uninstall",
                    "command `uninstall` is only allowed in uninstall mode"},
    MessageTemplate{MessageId::kLaunchRefused, "launch_refused",
                    "command `launch` is not allowed for {folder}: Gloamrift was not installed there"},
    MessageTemplate{MessageId::kArgumentsNotObject, "arguments_not_object",
                    "invalid args `{key}` for command `{command}`: the arguments are not an object"},
    MessageTemplate{MessageId::kArgumentMissing, "argument_missing",
                    "invalid args `{key}` for command `{command}`: command {command} missing required key {key}"},
    MessageTemplate{MessageId::kArgumentNotString, "argument_not_string",
                    "invalid args `{key}` for command `{command}`: expected a string, found {found}"},
    MessageTemplate{MessageId::kArgumentNotBoolean, "argument_not_boolean",
                    "invalid args `{key}` for command `{command}`: expected a boolean, found {found}"},
};

constexpr const MessageTemplate& message_template(MessageId id) { return kMessageTable[static_cast<std::size_t>(id)]; }

}  // namespace gloamrift
