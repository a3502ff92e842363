#pragma once
// An owner for a list of working faces linked through next. The geometry code
// moves faces between lists constantly; holding every list that is being
// worked on in one of these means a critical error on the way frees what was
// in flight instead of leaking it.
#include <utility>

#include "compiler/core/geometry/polygons/face.h"

class FaceListOwner {
public:
    FaceListOwner() = default;
    explicit FaceListOwner(Face* list) : head_(list) {}
    FaceListOwner(const FaceListOwner&) = delete;
    FaceListOwner& operator=(const FaceListOwner&) = delete;
    ~FaceListOwner() { FreeFaceList(head_); }

    // Pushes a face at the head.
    void Push(Face* face) {
        face->next = head_;
        head_ = face;
    }
    // Takes the head face off (its link cleared); null when empty.
    Face* Pop() {
        Face* face = head_;
        if (face) {
            head_ = face->next;
            face->next = nullptr;
        }
        return face;
    }
    // Frees what is held and takes a whole list as it stands.
    void Adopt(Face* list) {
        FreeFaceList(head_);
        head_ = list;
    }
    Face* head() const { return head_; }
    bool empty() const { return head_ == nullptr; }
    Face* Release() { return std::exchange(head_, nullptr); }

private:
    Face* head_ = nullptr;
};

// Frees one face when it goes out of scope, unless released.
class FaceOwner {
public:
    explicit FaceOwner(Face* face = nullptr) : face_(face) {}
    FaceOwner(const FaceOwner&) = delete;
    FaceOwner& operator=(const FaceOwner&) = delete;
    ~FaceOwner() { FreeFace(face_); }

    Face* get() const { return face_; }
    Face* operator->() const { return face_; }
    Face* Release() { return std::exchange(face_, nullptr); }

private:
    Face* face_;
};
