/*
 * Each deleter fits a library's release function to std::unique_ptr, so a handle gives up its
 * object when it leaves scope, on an early return or an exception too. A pointer put into one of
 * these handles must come with a reference or ownership the caller holds; a borrowed one must stay
 * raw. An empty handle calls no deleter.
 */
#pragma once
// Owning handles for the C objects of glib, pango, cairo and fontconfig.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace ledvora::print {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
// The deleter takes void*, so it serves any GObject type.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// A context holds its own reference to its surface, so the two handles may go in either order.
struct CairoDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoDestroy>;
using CairoFontOptionsPtr = std::unique_ptr<cairo_font_options_t, CairoDestroy>;

struct PangoFree {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
    void operator()(PangoLayoutIter* iter) const { pango_layout_iter_free(iter); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFree>;
using AttrListPtr = std::unique_ptr<PangoAttrList, PangoFree>;
using LayoutIterPtr = std::unique_ptr<PangoLayoutIter, PangoFree>;

struct FcConfigRelease {
    void operator()(FcConfig* config) const { ::FcConfigDestroy(config); }
};
using FcConfigPtr = std::unique_ptr<FcConfig, FcConfigRelease>;

}  // namespace ledvora::print
