#pragma once
// The component model: owners own and free their components, components have names
// that are unique under their owner, owners announce every insertion and removal to all
// the components they own, and streamed components are told when loading is complete.
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class TOperation { opInsert, opRemove };

// Component state flags.
enum : unsigned {
    csLoading = 1u << 0,    // being read from a form file; cleared by Loaded
    csDesigning = 1u << 1,  // sits on a form inside a visual designer
    csDestroying = 1u << 2, // its Destroy has started
};

// Base of every component.
//
// Lifetime: components are made with Create<T>(owner, ...) and ended with Free(). The
// constructor of a component only records its intended owner; Create joins the owner
// once the object is complete, so the owner's insert broadcast reaches a whole object
// (fields set by the constructor are not overwritten afterwards), and then calls
// AfterConstruction. Free runs the virtual Destroy chain while the object is whole (so
// remove broadcasts can read its fields), then deletes it. C++ destructors are
// protected: nothing deletes a component directly.
//
// Construction that makes things (windows, owned components, regions) and may then fail
// belongs in AfterConstruction, not in the constructor: a constructor that throws leaves
// only C++ destructors to run, and they release nothing of the component model, while a
// failing AfterConstruction is undone by Free — Destroy releases what was made, in its
// order, and the component leaves its owner.
class TComponent {
public:
    explicit TComponent(TComponent* owner) : FOwner(owner) {}
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // Runs Destroy, then releases the memory.
    void Free();

    virtual const char* ClassName() const noexcept { return "TComponent"; }

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Renames. Throws EComponentError for a name that is not a valid identifier or that
    // another component of the same owner already has (compared ignoring case). Setting
    // the current name again (compared with case) does nothing.
    virtual void SetName(const std::string& newName);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    // The owned component with this name, ignoring ASCII case; nullptr if none.
    TComponent* FindComponent(const std::string& name) const;

    bool IsLoading() const { return (FComponentState & csLoading) != 0; }
    bool IsDesigning() const { return (FComponentState & csDesigning) != 0; }
    bool IsDestroying() const { return (FComponentState & csDestroying) != 0; }
    // Used by the form reader (loading) and by a designer or a test (designing).
    void SetLoading(bool value);
    void SetDesigning(bool value, bool setChildren = true);

    // Called by Create once the object is complete and has joined its owner: the place
    // for construction work that makes things and may fail (a form reading its stored
    // layout). Create frees the component when it throws. The base does nothing.
    virtual void AfterConstruction() {}

    // Called once the component and its owner's whole form file have been read: clears
    // the loading flag. Overrides call the inherited Loaded first.
    virtual void Loaded();
    // Told of every insertion into and removal from the owner (and from this component's
    // own list); the base passes the notice on to every owned component, last first.
    virtual void Notification(TComponent* component, TOperation operation);

    // Joins component to this owner and broadcasts opInsert; RemoveComponent broadcasts
    // opRemove and then unlinks it.
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

protected:
    virtual ~TComponent() = default;
    // The destructor body. Overrides release their own resources and then call the
    // inherited Destroy, which frees the owned components (without notices, last first)
    // and leaves the owner (with a remove notice).
    virtual void Destroy();
    void Destroying();
    // Throws EComponentError when newName would clash under this owner.
    virtual void ValidateRename(TComponent* component, const std::string& curName,
                                const std::string& newName);

private:
    TComponent* FOwner;
    std::string FName;
    std::vector<TComponent*> FComponents;
    unsigned FComponentState = 0;
};

// Makes a component, joins it to owner and runs its AfterConstruction (see TComponent).
// If the constructor throws, nothing was joined and the memory is released; if joining
// or AfterConstruction throws, the component is freed (Destroy runs) and the error
// passes on.
template <class T, class... Args>
T* Create(TComponent* owner, Args&&... args) {
    T* component = new T(owner, std::forward<Args>(args)...);
    try {
        if (owner) owner->InsertComponent(component);
        component->AfterConstruction();
    } catch (...) {
        component->Free();
        throw;
    }
    return component;
}

// Owns a component that has no owner (a top-level form in a test, the application).
struct FreeComponent {
    void operator()(TComponent* c) const {
        if (c) c->Free();
    }
};
template <class T>
using ComponentPtr = std::unique_ptr<T, FreeComponent>;

// True for a Pascal-style identifier: a letter or underscore, then letters, digits, underscores.
bool IsValidIdent(const std::string& name);
// Equal ignoring the case of ASCII letters.
bool SameText(const std::string& a, const std::string& b);
