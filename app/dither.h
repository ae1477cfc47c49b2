// app/dither.h — the linear blend between the active colour and the range marker.
#pragma once

void dither_colours();
