// The program file ("prg" + k + ".prg"): screen, play settings and one 32-byte record per window
// (and one for the border), each naming its data file; and the border data file pnl0.pnl.
#pragma once

#include "controller_files/generation_context.h"
#include "controller_files/window_file.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ledsmith {

struct program_struct;
struct play_list_struct;

constexpr int kProgramHeadSize = 176;
constexpr int kRecordSize = 32;
constexpr int kRecordCountOffset = 161;
constexpr int kBorderBlockSize = 224;
constexpr int kBorderFileSize = 320;

struct ProgramFileResult {
    bool ok = false;  // every file created and written completely
    QString path;     // the program file
    int32_t size = 0; // its size, 0 when it could not be written
    std::vector<WindowFileResult> windows;
};

// Writes folder/base_name.prg, folder/pnl<i>.pnl for every window and, with a border,
// folder/pnl0.pnl, then patches the program file's check byte. The folder must exist.
ProgramFileResult WriteProgramFile(program_struct& program, const QString& folder, const QString& base_name,
                                   const GenerationContext& ctx);

// Writes folder/base_name.pnl from the 224-byte border block and patches its check byte.
bool WriteBorderFile(const QByteArray& border_block, const QString& folder, const QString& base_name,
                     Reporter* reporter = nullptr);

// Pieces of the files, exposed for tests and the decoder's cross-checks.
bool programHasBorder(const program_struct& program);
// Bytes 0-175 of the program file for `recordCount` records (check byte 0).
QByteArray programFileHead(const program_struct& program, const play_list_struct& pl, int recordCount);
// The 224 bytes that follow the border file's name: head, filler and the pattern planes.
QByteArray borderBlock(const program_struct& program, const play_list_struct& pl);
QByteArray borderRecord(const play_list_struct& pl);
QByteArray windowRecord(const panel_struct& window, int number, int thickness, int32_t dataSize);

} // namespace ledsmith
