// The names the editor's windows and controls carry as Qt object names: what an outside test tool,
// a screen-reader script and our widget tests look them up by. Code and tests share this list.
#pragma once

#include <QString>

namespace ledsmith::names {

// Windows.
inline const QString mainWindow = QStringLiteral("TForm1");
inline const QString treeWindow = QStringLiteral("TForm2");
inline const QString canvas = QStringLiteral("TForm4");
inline const QString logDock = QStringLiteral("dock_log");
inline const QString panelDock = QStringLiteral("TForm3");

// Command bar (buttons) and the actions behind them ("act_" + the same role).
inline const QString commandBar = QStringLiteral("tb_command");
inline const QString newButton = QStringLiteral("sbtn_new");
inline const QString openButton = QStringLiteral("sbtn_open");
inline const QString saveAsButton = QStringLiteral("sbtn_saveas");
inline const QString programButton = QStringLiteral("sbtn_program");
inline const QString subtitleButton = QStringLiteral("sbtn_subtitle");
inline const QString imageTextButton = QStringLiteral("sbtn_imagetext");
inline const QString clockButton = QStringLiteral("sbtn_clock");
inline const QString dialButton = QStringLiteral("sbtn_dial");
inline const QString multiButton = QStringLiteral("sbtn_multi");
inline const QString deleteButton = QStringLiteral("sbtn_delete");
inline const QString playButton = QStringLiteral("sbtn_play");
inline const QString stopButton = QStringLiteral("sbtn_stop");
inline const QString sendButton = QStringLiteral("sbtn_send");
inline const QString usbButton = QStringLiteral("sbtn_usb");
inline const QString logButton = QStringLiteral("sbtn_log");
inline const QString zoomBox = QStringLiteral("cbb_zoom");

// Menus and their items.
inline const QString fileMenu = QStringLiteral("mnu_file");
inline const QString editMenu = QStringLiteral("mnu_edit");
inline const QString settingMenu = QStringLiteral("mnu_setting");
inline const QString helpMenu = QStringLiteral("mnu_help");
inline const QString newItem = QStringLiteral("mi_new");
inline const QString openItem = QStringLiteral("mi_open");
inline const QString saveAsItem = QStringLiteral("mi_saveas");
inline const QString exitItem = QStringLiteral("mi_exit");
inline const QString exportPreviewItem = QStringLiteral("mi_export_preview");
inline const QString undoItem = QStringLiteral("mi_undo");
inline const QString redoItem = QStringLiteral("mi_redo");
inline const QString paramItem = QStringLiteral("mi_param");
inline const QString brightnessItem = QStringLiteral("mi_bright");
inline const QString setTimeItem = QStringLiteral("mi_settime");
inline const QString aboutItem = QStringLiteral("mi_about");

// Display area and status bar.
inline const QString displayBox = QStringLiteral("sbx_display");
inline const QString windowArea = QStringLiteral("sbx_panel");
inline const QString statusLabel = QStringLiteral("lbl_status");
inline const QString infoLabel = QStringLiteral("lbl_info");

// Program send window.
inline const QString stopSendButton = QStringLiteral("sbtn_stop_send");

// Progress window.
inline const QString stopCompileButton = QStringLiteral("sbtn_stop_compile");

} // namespace ledsmith::names
