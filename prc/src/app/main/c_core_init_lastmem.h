#pragma once
#include <functional>

// The parameter store: range check, default sets, and its load from and save
// to battery-backed memory.

[[nodiscard]] int c_core_last_memory_read(void);
[[nodiscard]] int c_core_last_memory_write(void);
// The store as battery-backed memory holds it (the backups a save makes).
void c_core_last_memory_image(void);
[[nodiscard]] bool c_core_last_memory_save(const std::function<void()> &put_back);
int c_core_last_memory_check(void);
// Whether the edition keeps a value of a setting some editions alone have
// (the dump's DECIMAL view and decoded dual-link views, a picture mode):
// the store's check puts every other edition's value back.
enum { ID_DUMP_DISPLAY = 953, ID_DUMP_DISPLAY_DUAL = 1120, ID_PICTURE_MODE = 849 };
bool c_core_edition_keeps(unsigned char edition, int id, int value);
int c_core_last_memory_check_3g(void);
void c_core_default_set(void);
void c_core_default_set_full(void);
void c_core_default_last_memory_sys(void);
void c_core_default_last_memory_meas(void);
// The measurement defaults that need no unit: the dictionary's values.
void c_core_default_last_memory_meas_values(void);
void c_core_default_last_memory_sys_net(void);
void c_core_default_last_memory_sys_special_beore_v33(void);
void c_core_default_last_memory_sys_special_beore_v35(void);
void c_core_default_last_memory_meas_3g(void);
void set_defaultValue_depend_boardId(void);
void GuiMenuSet(short slot);
int c_core_clear_preset(void);

// Window defaults chosen by the units the configured board ids name.
void c_core_default_window_by_board(void);
