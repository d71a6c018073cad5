/* Message crackers a program includes beside <windows.h>: the signed
   coordinates packed into a mouse message's lParam. */
#ifndef KELMO_STANDIN_WINDOWSX_H
#define KELMO_STANDIN_WINDOWSX_H

#include <windows.h>

#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

#endif
