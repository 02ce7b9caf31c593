// The names the editor's windows and controls carry as Qt object names: what an outside test tool,
// a screen-reader script and our widget tests look them up by. Code and tests share this list.
#pragma once

#include <QString>

namespace ledsmith::names {

// Windows.
inline const QString mainWindow = QStringLiteral("TForm1");
// Each name is an inline const QString, so every file that includes this header shares a single
// object per name. The strings are unique within a window but not across the whole file, so a
// lookup should start from the window that owns the control.
inline const QString treeWindow = QStringLiteral("TForm2");
inline const QString canvas = QStringLiteral("TForm4");
inline const QString logDock = QStringLiteral("dock_log");
inline const QString panelDock = QStringLiteral("TForm3");
// treeView and treeWindow are separate names, so a search for one never returns the other.
inline const QString treeView = QStringLiteral("tv_screen");
// Timers are QObjects too, so tests can find them by name just like widgets.
inline const QString borderTimer = QStringLiteral("tmr_play");
inline const QString renderTimer = QStringLiteral("tmr_key");

// Command bar (buttons) and the actions behind them ("act_" + the same role).
inline const QString commandBar = QStringLiteral("tb_command");
// Buttons take the sbtn_ form and their actions act_ with the same role, so sbtn_log pairs with
// logAction's act_log.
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
// Holds the same text as parameters::sendButton; a name-only search that spans both windows cannot
// tell the two apart.
inline const QString sendButton = QStringLiteral("sbtn_send");
inline const QString usbButton = QStringLiteral("sbtn_usb");
inline const QString logButton = QStringLiteral("sbtn_log");
inline const QString zoomBox = QStringLiteral("cbb_zoom");
inline const QString logAction = QStringLiteral("act_log");

// Menus and their items.
inline const QString fileMenu = QStringLiteral("mnu_file");
inline const QString editMenu = QStringLiteral("mnu_edit");
inline const QString settingMenu = QStringLiteral("mnu_setting");
inline const QString helpMenu = QStringLiteral("mnu_help");
// Menu items are objects separate from the command bar's buttons: mi_new and sbtn_new name two
// different controls.
inline const QString newItem = QStringLiteral("mi_new");
inline const QString openItem = QStringLiteral("mi_open");
inline const QString saveAsItem = QStringLiteral("mi_saveas");
inline const QString exitItem = QStringLiteral("mi_exit");
// Unlike most menu items, this one has no counterpart in the command bar.
inline const QString exportPreviewItem = QStringLiteral("mi_export_preview");
inline const QString undoItem = QStringLiteral("mi_undo");
inline const QString redoItem = QStringLiteral("mi_redo");
inline const QString paramItem = QStringLiteral("mi_param");
inline const QString brightnessItem = QStringLiteral("mi_bright");
inline const QString setTimeItem = QStringLiteral("mi_settime");
inline const QString aboutItem = QStringLiteral("mi_about");

// Display area and status bar.
inline const QString displayBox = QStringLiteral("sbx_display");
// windowArea sits inside the display area, and each has its own name.
inline const QString windowArea = QStringLiteral("sbx_panel");
inline const QString statusLabel = QStringLiteral("lbl_status");
inline const QString infoLabel = QStringLiteral("lbl_info");

// Program send window.
inline const QString stopSendButton = QStringLiteral("sbtn_stop_send");

// Progress window.
inline const QString stopCompileButton = QStringLiteral("sbtn_stop_compile");

// "屏参设置": the page of parameters to send, and the page of what cards report.
namespace parameters {
// The nested namespace scopes only the C++ identifiers, not the strings, which can repeat names
// used elsewhere.
inline const QString window = QStringLiteral("TForm10");
inline const QString pages = QStringLiteral("pgc");
inline const QString basicPage = QStringLiteral("ts_basic");
inline const QString model = QStringLiteral("cbb_control");
inline const QString connection = QStringLiteral("cbb_mode");
inline const QString port = QStringLiteral("cbb_no");
inline const QString baud = QStringLiteral("cbb_btl");
// width and widthEdit name two controls for the same value; height and heightEdit follow the same
// pattern.
inline const QString width = QStringLiteral("ud_width");
inline const QString widthEdit = QStringLiteral("edt_width");
inline const QString height = QStringLiteral("ud_height");
inline const QString heightEdit = QStringLiteral("edt_height");
// These labels show the limits next to the width and height controls and carry their own names.
inline const QString maxWidth = QStringLiteral("lbl_max_width");
inline const QString maxHeight = QStringLiteral("lbl_max_height");
inline const QString name = QStringLiteral("edt_name");
inline const QString colour = QStringLiteral("cbb_color");
inline const QString oePolarity = QStringLiteral("cbb_oe");
inline const QString dataPolarity = QStringLiteral("cbb_da");
inline const QString info = QStringLiteral("redt_info");
inline const QString scan = QStringLiteral("cbb_scan");
inline const QString scanFile = QStringLiteral("cbb_scan_file");
// Same text as the top-level names::sendButton; search from this window to reach this one.
inline const QString sendButton = QStringLiteral("sbtn_send");
inline const QString sendScanButton = QStringLiteral("sbtn_setting");
inline const QString setTimeButton = QStringLiteral("sbtn_set_time");
inline const QString closeButton = QStringLiteral("sbtn_close");

// Controls on the read page carry "read" in their names, so they do not clash with the same roles
// on the basic page in this window; model is cbb_control, while readModel is cbb_read_type.
inline const QString readPage = QStringLiteral("ts_read");
inline const QString devices = QStringLiteral("lv_device");
inline const QString searchButton = QStringLiteral("sbtn_search");
inline const QString statusButton = QStringLiteral("sbtn_status");
// Both pages are in one window, so this close button needs a name distinct from closeButton's
// sbtn_close.
inline const QString readCloseButton = QStringLiteral("sbtn_close2");
// Same text as messageLog::text, so a lookup must begin from the parameters window.
inline const QString log = QStringLiteral("redt_log");
inline const QString readModel = QStringLiteral("cbb_read_type");
inline const QString readPort = QStringLiteral("cbb_read_no");
inline const QString readConnection = QStringLiteral("cbb_read_com");
inline const QString readBaud = QStringLiteral("cbb_read_bord");
inline const QString readWidth = QStringLiteral("edt_read_width");
inline const QString readHeight = QStringLiteral("edt_read_height");
inline const QString readName = QStringLiteral("edt_read_name");
inline const QString readColour = QStringLiteral("cbb_read_color");
inline const QString readOePolarity = QStringLiteral("cbb_read_oe");
inline const QString readDataPolarity = QStringLiteral("cbb_read_da");
inline const QString readScan = QStringLiteral("edt_read_scan");
} // namespace parameters

// "亮度调整": a page for each mode; the time slots' names end in their number, 1 to 4.
namespace brightness {
// Each of the three modes is a radio button, and the pages widget holds one page per mode.
inline const QString window = QStringLiteral("TForm12");
inline const QString fixedMode = QStringLiteral("rb_Manual");
inline const QString timedMode = QStringLiteral("rb_timing");
inline const QString autoMode = QStringLiteral("rb_auto");
inline const QString pages = QStringLiteral("pgc1");
inline const QString fixedLevel = QStringLiteral("trckbr_Manual");
inline const QString fixedValue = QStringLiteral("lbl_cur");
// The four slot names are prefixes: appending the slot number gives the control, as slotLevel +
// QString::number(3) yields "trckbr_timing_3". Each slot has a check, a time, a level and a value.
inline const QString slotCheck = QStringLiteral("chk_timing_");
inline const QString slotTime = QStringLiteral("dtp_timing_");
inline const QString slotLevel = QStringLiteral("trckbr_timing_");
inline const QString slotValue = QStringLiteral("lbl_timing_");
// Each auto-mode slider pairs with a label named for its current value.
inline const QString autoMinimum = QStringLiteral("trckbr_auto_min");
inline const QString autoMinimumValue = QStringLiteral("lbl_auto_b_min_cur");
inline const QString autoMaximum = QStringLiteral("trckbr_auto_max");
inline const QString autoMaximumValue = QStringLiteral("lbl_auto_b_max_cur");
// period and periodEdit name two controls for one value, as width does on the parameters page.
inline const QString period = QStringLiteral("ud_auto");
inline const QString periodEdit = QStringLiteral("edt_auto");
inline const QString sendButton = QStringLiteral("btn_send");
// Same text as input::cancelButton.
inline const QString closeButton = QStringLiteral("btn_cancel");
} // namespace brightness

// "正在处理...": a compile's progress.
namespace progress {
// The stop button in this window takes the top-level name stopCompileButton, as ProgressWindow
// sets it.
inline const QString window = QStringLiteral("TForm6");
inline const QString totalLabel = QStringLiteral("lbl_total");
inline const QString totalBar = QStringLiteral("pb_total");
inline const QString itemLabel = QStringLiteral("lbl_item");
inline const QString itemBar = QStringLiteral("pb_item");
} // namespace progress

// "发送": the programs to send and the transfer's progress.
namespace send {
// The stop button in this window takes the top-level name stopSendButton.
inline const QString window = QStringLiteral("TForm9");
inline const QString progressBar = QStringLiteral("pb1");
inline const QString percent = QStringLiteral("lbl_percent");
// Same text as usb::programs; the two windows tell the lists apart.
inline const QString programs = QStringLiteral("chklst_prg");
inline const QString autoClearCheck = QStringLiteral("chk_auto_clear");
inline const QString autoCloseCheck = QStringLiteral("chk_auto_close");
inline const QString fastCheck = QStringLiteral("chk_fast");
inline const QString sendButton = QStringLiteral("sbtn_send_all");
inline const QString closeButton = QStringLiteral("sbtn_cancel");
} // namespace send

// "U盘更新": what goes onto the stick.
namespace usb {
// Each of the six checks chooses one kind of content to write to the stick.
inline const QString window = QStringLiteral("TForm13");
inline const QString drive = QStringLiteral("cbb_usb_drv");
inline const QString refreshButton = QStringLiteral("btn_refresh");
inline const QString programsCheck = QStringLiteral("chk_prg");
inline const QString parametersCheck = QStringLiteral("chk_attr");
inline const QString scanCheck = QStringLiteral("chk_scan");
inline const QString timeCheck = QStringLiteral("chk_time");
inline const QString brightnessCheck = QStringLiteral("chk_set_bri");
inline const QString firmwareCheck = QStringLiteral("chk_soft");
// Same text as send::programs.
inline const QString programs = QStringLiteral("chklst_prg");
inline const QString clearCheck = QStringLiteral("chk_clear");
inline const QString parametersButton = QStringLiteral("btn_setting");
inline const QString brightnessButton = QStringLiteral("btn_set_bri");
inline const QString timeLabel = QStringLiteral("lbl_time");
inline const QString date = QStringLiteral("dtp_date");
inline const QString time = QStringLiteral("dtp_time");
inline const QString nowButton = QStringLiteral("btn_cur");
inline const QString saveButton = QStringLiteral("btn_save_usb");
// statusBar's "stat" also names the document editor's status bar; status names the bar's first
// panel.
inline const QString statusBar = QStringLiteral("stat");
inline const QString status = QStringLiteral("stat_panel0");
} // namespace usb

// The message log "信息提示".
namespace messageLog {
// text has the same name as parameters::log.
inline const QString window = QStringLiteral("TForm5");
inline const QString text = QStringLiteral("redt_log");
inline const QString clearMenu = QStringLiteral("pm_clear");
} // namespace messageLog

// "关于".
namespace about {
inline const QString window = QStringLiteral("TForm11");
inline const QString logo = QStringLiteral("img_logo");
inline const QString title = QStringLiteral("lbl_title");
inline const QString version = QStringLiteral("lbl_version");
// Same text as input::okButton.
inline const QString okButton = QStringLiteral("btn_ok");
} // namespace about

// The one-line question box.
namespace input {
// Unlike the other windows, this one is named after its class-like role rather than a TForm
// number.
inline const QString window = QStringLiteral("InputBox");
inline const QString prompt = QStringLiteral("lbl_prompt");
inline const QString field = QStringLiteral("edt_input");
inline const QString okButton = QStringLiteral("btn_ok");
inline const QString cancelButton = QStringLiteral("btn_cancel");
} // namespace input

// The text editor of a subtitle or image-text document, and its format bar.
namespace document {
// colour below repeats the text of parameters::colour, and statusBar repeats usb::statusBar.
inline const QString window = QStringLiteral("TForm7");
inline const QString text = QStringLiteral("redt");
inline const QString path = QStringLiteral("edt1");
inline const QString statusBar = QStringLiteral("stat");
inline const QString mousePosition = QStringLiteral("stat_mouse");
inline const QString caretPosition = QStringLiteral("stat_caret");
inline const QString saveItem = QStringLiteral("mi_save");
inline const QString toolBar = QStringLiteral("tlb");
inline const QString fontToolBar = QStringLiteral("tlb_font");
inline const QString fontName = QStringLiteral("cbb_font_name");
inline const QString fontSize = QStringLiteral("edt_font_size");
// fontLarger and fontSmaller are the two halves of the size stepper beside fontSize.
inline const QString fontLarger = QStringLiteral("ud_font_size_up");
inline const QString fontSmaller = QStringLiteral("ud_font_size_down");
inline const QString colour = QStringLiteral("cbb_color");
inline const QString newButton = QStringLiteral("btn_new");
inline const QString openButton = QStringLiteral("btn_open");
inline const QString saveButton = QStringLiteral("btn_save");
inline const QString undoButton = QStringLiteral("btn_undo");
inline const QString cutButton = QStringLiteral("btn_cut");
inline const QString copyButton = QStringLiteral("btn_copy");
inline const QString pasteButton = QStringLiteral("btn_paste");
inline const QString alignLeftButton = QStringLiteral("btn_left");
inline const QString alignCentreButton = QStringLiteral("btn_center");
inline const QString alignRightButton = QStringLiteral("btn_right");
inline const QString bulletsButton = QStringLiteral("btn_bullets");
} // namespace document

} // namespace ledsmith::names
