// The circular doubly linked lists of the display model (programs, windows, content files).
//
// One implementation serves all three lists. The owner keeps four fields per list (head, current
// element, 0-based index of the current element, element count); the functions below take them by
// reference so that every list follows exactly the same rules.
#pragma once

namespace ledsmith {

template <typename T, T* T::*Prev, T* T::*Next> struct CircularList {
    // The list state of an owner, borrowed from its named fields.
    struct State {
        T*& first;
        T*& current;
        int& index;
        int& count;
    };

    static T* next(const T* node) { return node->*Next; }
    static T* prev(const T* node) { return node->*Prev; }

    // Element at position i, or nullptr when i is out of range.
    static T* at(T* first, int count, int i) {
        if (!first || i < 0 || i >= count)
            return nullptr;
        T* p = first;
        for (int k = 0; k < i; ++k)
            p = p->*Next;
        return p;
    }

    // Position of node in the list, or -1.
    static int indexOf(T* first, int count, const T* node) {
        T* p = first;
        for (int k = 0; p && k < count; ++k, p = p->*Next)
            if (p == node)
                return k;
        return -1;
    }

    // Links node in: as the only element of an empty list, otherwise right after the current
    // element. The new node becomes current.
    static void addAfterCurrent(State s, T* node) {
        if (!s.first || s.count <= 0) {
            node->*Prev = node;
            node->*Next = node;
            s.first = node;
            s.current = node;
            s.index = 0;
            s.count = 1;
            return;
        }
        T* after = s.current ? s.current : prev(s.first);
        T* before = after->*Next;
        node->*Prev = after;
        node->*Next = before;
        after->*Next = node;
        before->*Prev = node;
        s.index = s.current ? s.index + 1 : s.count;
        s.current = node;
        ++s.count;
    }

    // Unlinks the current element and returns it (the caller frees it). The element that followed
    // it becomes current; when it was the last one, the new last element does. An emptied list has
    // null head and current and index -1.
    static T* removeCurrent(State s) {
        T* node = s.current;
        if (!node || s.count <= 0)
            return nullptr;
        int pos = indexOf(s.first, s.count, node);
        if (pos < 0)
            return nullptr;
        --s.count;
        if (s.count == 0) {
            s.first = nullptr;
            s.current = nullptr;
            s.index = -1;
        } else {
            T* before = node->*Prev;
            T* after = node->*Next;
            before->*Next = after;
            after->*Prev = before;
            if (s.first == node)
                s.first = after;
            if (pos >= s.count) { // it was the last element
                s.current = before;
                s.index = s.count - 1;
            } else {
                s.current = after;
                s.index = pos;
            }
        }
        node->*Prev = node;
        node->*Next = node;
        return node;
    }

    // Links node in at position pos (0..count; anything else appends). The new node becomes
    // current. Undo puts a removed element back where it was with this.
    static void insertAt(State s, T* node, int pos) {
        if (!s.first || s.count <= 0) {
            addAfterCurrent(s, node);
            return;
        }
        if (pos < 0 || pos > s.count)
            pos = s.count;
        T* before = at(s.first, s.count, pos == s.count ? 0 : pos); // the element that will follow node
        T* after = before->*Prev;
        node->*Prev = after;
        node->*Next = before;
        after->*Next = node;
        before->*Prev = node;
        if (pos == 0)
            s.first = node;
        s.current = node;
        s.index = pos;
        ++s.count;
    }

    // Unlinks the element at position pos and returns it, or nullptr when out of range; the list's
    // current element follows the rules of removeCurrent.
    static T* removeAt(State s, int pos) {
        T* node = at(s.first, s.count, pos);
        if (!node)
            return nullptr;
        s.current = node;
        s.index = pos;
        return removeCurrent(s);
    }

    // Frees every element of a list (used by owners' destructors).
    static void destroyAll(T*& first, int count) {
        T* p = first;
        for (int k = 0; p && k < count; ++k) {
            T* n = p->*Next;
            delete p;
            p = n;
        }
        first = nullptr;
    }
};

} // namespace ledsmith
