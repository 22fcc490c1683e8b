/* tavix-probe-client [title]
   A Wayland window of known coloured areas (probe_layout.h) that writes every
   pointer and key event it receives on standard output, one line each, in
   window-local coordinates:
     ready
     enter X Y | motion X Y | leave
     button left|right|middle|<code> down|up
     axis vertical|horizontal VALUE | discrete vertical|horizontal STEPS
     keymap | key NAME down|up | text UTF8 | modifiers ctrl,alt,shift,logo
   The tests read these lines to see what arrived exactly. With a second
   argument "toggle" each left button press repaints the top left quadrant,
   PROBE_TOP_LEFT and PROBE_TOGGLED in turn. */
#define _GNU_SOURCE
#include <linux/input-event-codes.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "probe_layout.h"
#include "xdg-shell-client-protocol.h"

struct probe {
    struct wl_display* display;
    struct wl_compositor* compositor;
    struct wl_shm* shm;
    struct wl_seat* seat;
    struct xdg_wm_base* wm_base;
    struct wl_surface* surface;
    struct xdg_surface* xdg_surface;
    struct xdg_toplevel* toplevel;
    struct wl_pointer* pointer;
    struct wl_keyboard* keyboard;
    struct xkb_context* xkb;
    struct xkb_keymap* keymap;
    struct xkb_state* state;
    int configured;
    int running;
    int toggle;
    int toggled;
};

static void say(const char* format, ...) __attribute__((format(printf, 1, 2)));

static void say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    putchar('\n');
    fflush(stdout);
}

static unsigned colour_at(const struct probe* p, int x, int y)
{
    if (p->toggled && x < PROBE_WIDTH / 2 && y < PROBE_HEIGHT / 2)
        return PROBE_TOGGLED;
    return probe_colour(x, y);
}

static struct wl_buffer* draw(struct probe* p)
{
    const int stride = PROBE_WIDTH * 4;
    const int size = stride * PROBE_HEIGHT;
    int fd = memfd_create("probe", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return NULL;
    unsigned* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return NULL;
    for (int y = 0; y < PROBE_HEIGHT; ++y)
        for (int x = 0; x < PROBE_WIDTH; ++x)
            pixels[y * PROBE_WIDTH + x] = 0xff000000u | colour_at(p, x, y);
    munmap(pixels, size);
    struct wl_shm_pool* pool = wl_shm_create_pool(p->shm, fd, size);
    struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, PROBE_WIDTH, PROBE_HEIGHT, stride,
                                                         WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

/* Pointer. */
static void pointer_enter(void* data, struct wl_pointer* pointer, uint32_t serial,
                          struct wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
{
    (void)data, (void)pointer, (void)serial, (void)surface;
    say("enter %g %g", wl_fixed_to_double(x), wl_fixed_to_double(y));
}
static void pointer_leave(void* data, struct wl_pointer* pointer, uint32_t serial,
                          struct wl_surface* surface)
{
    (void)data, (void)pointer, (void)serial, (void)surface;
    say("leave");
}
static void pointer_motion(void* data, struct wl_pointer* pointer, uint32_t time, wl_fixed_t x,
                           wl_fixed_t y)
{
    (void)data, (void)pointer, (void)time;
    say("motion %g %g", wl_fixed_to_double(x), wl_fixed_to_double(y));
}
static void pointer_button(void* data, struct wl_pointer* pointer, uint32_t serial, uint32_t time,
                           uint32_t button, uint32_t state)
{
    (void)pointer, (void)serial, (void)time;
    const char* name = button == BTN_LEFT ? "left"
        : button == BTN_RIGHT             ? "right"
        : button == BTN_MIDDLE            ? "middle"
                                          : NULL;
    const char* how = state == WL_POINTER_BUTTON_STATE_PRESSED ? "down" : "up";
    if (name)
        say("button %s %s", name, how);
    else
        say("button %u %s", button, how);
    struct probe* p = data;
    if (p->toggle && button == BTN_LEFT && state == WL_POINTER_BUTTON_STATE_PRESSED) {
        p->toggled = !p->toggled;
        struct wl_buffer* buffer = draw(p);
        if (buffer) {
            wl_surface_attach(p->surface, buffer, 0, 0);
            wl_surface_damage(p->surface, 0, 0, PROBE_WIDTH, PROBE_HEIGHT);
            wl_surface_commit(p->surface);
            say("repainted %s", p->toggled ? "toggled" : "plain");
        }
    }
}
static const char* axis_name(uint32_t axis)
{
    return axis == WL_POINTER_AXIS_VERTICAL_SCROLL ? "vertical" : "horizontal";
}
static void pointer_axis(void* data, struct wl_pointer* pointer, uint32_t time, uint32_t axis,
                         wl_fixed_t value)
{
    (void)data, (void)pointer, (void)time;
    say("axis %s %g", axis_name(axis), wl_fixed_to_double(value));
}
static void pointer_frame(void* data, struct wl_pointer* pointer)
{
    (void)data, (void)pointer;
}
static void pointer_axis_source(void* data, struct wl_pointer* pointer, uint32_t source)
{
    (void)data, (void)pointer, (void)source;
}
static void pointer_axis_stop(void* data, struct wl_pointer* pointer, uint32_t time, uint32_t axis)
{
    (void)data, (void)pointer, (void)time, (void)axis;
}
static void pointer_axis_discrete(void* data, struct wl_pointer* pointer, uint32_t axis,
                                  int32_t discrete)
{
    (void)data, (void)pointer;
    say("discrete %s %d", axis_name(axis), discrete);
}
static const struct wl_pointer_listener pointer_listener = {
    pointer_enter, pointer_leave,       pointer_motion,    pointer_button,        pointer_axis,
    pointer_frame, pointer_axis_source, pointer_axis_stop, pointer_axis_discrete,
};

/* Keyboard. */
static void keyboard_keymap(void* data, struct wl_keyboard* keyboard, uint32_t format, int fd,
                            uint32_t size)
{
    struct probe* p = data;
    (void)keyboard;
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    char* text = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED)
        return;
    struct xkb_keymap* keymap = xkb_keymap_new_from_string(p->xkb, text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                           XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) {
        say("keymap invalid");
        return;
    }
    if (p->state)
        xkb_state_unref(p->state);
    if (p->keymap)
        xkb_keymap_unref(p->keymap);
    p->keymap = keymap;
    p->state = xkb_state_new(keymap);
    say("keymap");
}
static void keyboard_enter(void* data, struct wl_keyboard* keyboard, uint32_t serial,
                           struct wl_surface* surface, struct wl_array* keys)
{
    (void)data, (void)keyboard, (void)serial, (void)surface, (void)keys;
    say("focus");
}
static void keyboard_leave(void* data, struct wl_keyboard* keyboard, uint32_t serial,
                           struct wl_surface* surface)
{
    (void)data, (void)keyboard, (void)serial, (void)surface;
    say("unfocus");
}
static void keyboard_key(void* data, struct wl_keyboard* keyboard, uint32_t serial, uint32_t time,
                         uint32_t key, uint32_t state)
{
    struct probe* p = data;
    (void)keyboard, (void)serial, (void)time;
    if (!p->state)
        return;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(p->state, key + 8);
    char name[64];
    xkb_keysym_get_name(sym, name, sizeof name);
    const int down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    say("key %s %s", name, down ? "down" : "up");
    if (down) {
        char text[64];
        if (xkb_state_key_get_utf8(p->state, key + 8, text, sizeof text) > 0
            && (unsigned char)text[0] >= 0x20)
            say("text %s", text);
    }
}
static void keyboard_modifiers(void* data, struct wl_keyboard* keyboard, uint32_t serial,
                               uint32_t depressed, uint32_t latched, uint32_t locked,
                               uint32_t group)
{
    struct probe* p = data;
    (void)keyboard, (void)serial;
    if (!p->state)
        return;
    xkb_state_update_mask(p->state, depressed, latched, locked, 0, 0, group);
    static const char* names[] = {XKB_MOD_NAME_CTRL, XKB_MOD_NAME_ALT, XKB_MOD_NAME_SHIFT,
                                  XKB_MOD_NAME_LOGO};
    static const char* shown[] = {"ctrl", "alt", "shift", "logo"};
    char line[64] = "";
    for (int i = 0; i < 4; ++i) {
        if (xkb_state_mod_name_is_active(p->state, names[i], XKB_STATE_MODS_EFFECTIVE) > 0) {
            if (line[0])
                strcat(line, ",");
            strcat(line, shown[i]);
        }
    }
    say("modifiers %s", line[0] ? line : "none");
}
static void keyboard_repeat(void* data, struct wl_keyboard* keyboard, int32_t rate, int32_t delay)
{
    (void)data, (void)keyboard, (void)rate, (void)delay;
}
static const struct wl_keyboard_listener keyboard_listener = {
    keyboard_keymap, keyboard_enter,     keyboard_leave,
    keyboard_key,    keyboard_modifiers, keyboard_repeat,
};

/* A seat's devices come and go (a virtual keyboard appears when a tool makes
   one): the pointer and keyboard are taken again whenever they change. */
static void seat_capabilities(void* data, struct wl_seat* seat, uint32_t caps)
{
    struct probe* p = data;
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !p->pointer) {
        p->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(p->pointer, &pointer_listener, p);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && p->pointer) {
        wl_pointer_release(p->pointer);
        p->pointer = NULL;
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !p->keyboard) {
        p->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(p->keyboard, &keyboard_listener, p);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && p->keyboard) {
        wl_keyboard_release(p->keyboard);
        p->keyboard = NULL;
    }
    say("seat%s%s", (caps & WL_SEAT_CAPABILITY_POINTER) ? " pointer" : "",
        (caps & WL_SEAT_CAPABILITY_KEYBOARD) ? " keyboard" : "");
}
static void seat_name(void* data, struct wl_seat* seat, const char* name)
{
    (void)data, (void)seat, (void)name;
}
static const struct wl_seat_listener seat_listener = {seat_capabilities, seat_name};

/* Shell. */
static void wm_ping(void* data, struct xdg_wm_base* base, uint32_t serial)
{
    (void)data;
    xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_listener = {wm_ping};

static void surface_configure(void* data, struct xdg_surface* surface, uint32_t serial)
{
    struct probe* p = data;
    xdg_surface_ack_configure(surface, serial);
    if (p->configured)
        return;
    p->configured = 1;
    struct wl_buffer* buffer = draw(p);
    if (!buffer) {
        say("error no buffer");
        p->running = 0;
        return;
    }
    wl_surface_attach(p->surface, buffer, 0, 0);
    wl_surface_damage(p->surface, 0, 0, PROBE_WIDTH, PROBE_HEIGHT);
    wl_surface_commit(p->surface);
    say("ready");
}
static const struct xdg_surface_listener surface_listener = {surface_configure};

static void toplevel_configure(void* data, struct xdg_toplevel* toplevel, int32_t width,
                               int32_t height, struct wl_array* states)
{
    (void)data, (void)toplevel, (void)width, (void)height, (void)states;
}
static void toplevel_close(void* data, struct xdg_toplevel* toplevel)
{
    struct probe* p = data;
    (void)toplevel;
    p->running = 0;
}
static const struct xdg_toplevel_listener toplevel_listener = {toplevel_configure, toplevel_close};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version)
{
    struct probe* p = data;
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        p->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        p->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !p->seat) {
        p->seat = wl_registry_bind(registry, name, &wl_seat_interface, version < 5 ? version : 5);
        wl_seat_add_listener(p->seat, &seat_listener, p);
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        p->wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(p->wm_base, &wm_listener, p);
    }
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(int argc, char** argv)
{
    struct probe p = {0};
    p.running = 1;
    p.toggle = argc > 2 && strcmp(argv[2], "toggle") == 0;
    p.display = wl_display_connect(NULL);
    if (!p.display) {
        say("error no display");
        return 1;
    }
    p.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct wl_registry* registry = wl_display_get_registry(p.display);
    wl_registry_add_listener(registry, &registry_listener, &p);
    wl_display_roundtrip(p.display);
    if (!p.compositor || !p.shm || !p.wm_base || !p.seat) {
        say("error missing globals");
        return 1;
    }
    p.surface = wl_compositor_create_surface(p.compositor);
    p.xdg_surface = xdg_wm_base_get_xdg_surface(p.wm_base, p.surface);
    xdg_surface_add_listener(p.xdg_surface, &surface_listener, &p);
    p.toplevel = xdg_surface_get_toplevel(p.xdg_surface);
    xdg_toplevel_add_listener(p.toplevel, &toplevel_listener, &p);
    xdg_toplevel_set_app_id(p.toplevel, PROBE_APP_ID);
    xdg_toplevel_set_title(p.toplevel, argc > 1 ? argv[1] : "tavix probe");
    /* A fixed size: the compositor floats the window and keeps it. */
    xdg_toplevel_set_min_size(p.toplevel, PROBE_WIDTH, PROBE_HEIGHT);
    xdg_toplevel_set_max_size(p.toplevel, PROBE_WIDTH, PROBE_HEIGHT);
    wl_surface_commit(p.surface);
    while (p.running && wl_display_dispatch(p.display) != -1) {
    }
    wl_display_disconnect(p.display);
    return 0;
}
