// app/adjust.h — the drag loops behind the red, green and blue buttons.
#pragma once

void adjust_red();
void adjust_green();
void adjust_blue();
