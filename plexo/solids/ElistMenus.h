// The menu entries that edit an edge list (a profile or a path) in both
// sweeper windows: the dims and ticks of curve point, delete point, closed,
// basis and smoothness, and the curve basis and smoothness submenus. An
// instance serves the list its accessor returns.
#pragma once

#include "solids/Sweeper.h"
#include "toolkit/Menus.h"

template <const Elist *(*List)()>
struct ElistMenus {
  static int Tick(int on) { return MenuHasTick | (on ? MenuTicked : 0); }
  static int CurveCheck() {
    if (!List()->Current) return MenuDimmed;
    return Tick(List()->Current->CurvePoint);
  }
  static int DeleteCheck() { return List()->Current ? 0 : MenuDimmed; }
  static int ClosedCheck() { return Tick(List()->Closed); }
  static int BCheck() { return Tick(List()->Basis == BSpline); }
  static int MCheck() { return Tick(List()->Basis == MSpline); }
  static int LowCheck() { return Tick(List()->Smoothness == 0); }
  static int NormalCheck() { return Tick(List()->Smoothness == 1); }
  static int HighCheck() { return Tick(List()->Smoothness == 2); }

  static MenuEntry BasisMenu[3];
  static MenuEntry SmoothMenu[4];
};

template <const Elist *(*List)()>
MenuEntry ElistMenus<List>::BasisMenu[3] = {{"Curve basis", MenuTitle, 0, 0, nullptr, nullptr},
                                            {"B-spline", MenuItem, 'b', 0, nullptr, BCheck},
                                            {"M-spline", MenuLast, 'b', 0, nullptr, MCheck}};

template <const Elist *(*List)()>
MenuEntry ElistMenus<List>::SmoothMenu[4] = {{"Curve smoothness", MenuTitle, 0, 0, nullptr, nullptr},
                                             {"Low", MenuItem, 'l', 'L', nullptr, LowCheck},
                                             {"Normal", MenuItem, 'n', 'N', nullptr, NormalCheck},
                                             {"High", MenuLast, 'h', 'H', nullptr, HighCheck}};
