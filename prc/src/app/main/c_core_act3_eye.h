#pragma once
// Eye-pattern and jitter units.

int GetRealIdSearchInputSlot(int boardId);
