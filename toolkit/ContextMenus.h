#pragma once

// Context menus belong to the window they were opened in. Qt's popup menus
// are windows of their own: one opened in a window that then closes without
// a click into the menu (through the window manager's close button, or a
// program's close()) stays open over whatever lies beneath. Once this is
// installed, hiding a window closes the menus opened in it. Installing it
// again changes nothing.
void closeContextMenusWithTheirWindows();
